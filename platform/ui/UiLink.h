// UiLink: the place of a canvas or an immediate-mode GUI behaviour in the UI system's lists,
// held by the component so that unlisting takes constant time.
#pragma once

#include "platform/core/SlotList.h"

namespace engine {

class UiSystem;
using UiLink = ListLink<UiSystem>;

} // namespace engine

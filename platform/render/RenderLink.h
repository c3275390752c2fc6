// RenderLink: the place of a renderer, camera, light or fog in the render system's lists,
// held by the component so that disabling it unlinks it in constant time.
#pragma once

#include "platform/core/SlotList.h"

namespace engine {

class RenderSystem;
using RenderLink = ListLink<RenderSystem>;

} // namespace engine

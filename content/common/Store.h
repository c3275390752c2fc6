// Store: the runner's skin store screen (a scene's screens carry it when asked): title, close
// button, coin balance, the tower and road tabs, six skin tiles and the info line, on an opaque
// backdrop that takes the presses that miss a button.
#pragma once

#include "platform/core/Transform.h"

namespace content {

/// Builds the store under `screens` (the CanvasManager's object).
void BuildStore(engine::Transform& screens);

} // namespace content

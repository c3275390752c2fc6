// The runner's camera rig: the main camera (tagged "MainCamera") under the runner with its
// three framings and the slow motion, the sky backdrop fitted to the view, the directional
// light and the fog.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::runner {

/// Builds the rig and returns the camera's object; the camera is a child of `runner` (the
/// object moving along z), so its framings follow the run but not the steering.
engine::GameObject& BuildCamera(engine::Transform& runner);

} // namespace content::runner

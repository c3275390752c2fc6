// The runner's camera rig: the main camera (tagged "MainCamera") under the runner, with its
// framings per game phase, the light, fog, the gradient backdrop and the slow motion.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace content::runner {

/// Builds the rig; the camera is a child of `runner` so its framings are relative to it.
engine::GameObject& BuildCamera(engine::Transform& runner);

} // namespace content::runner

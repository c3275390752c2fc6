// CameraState: one framing of the main camera (placement relative to the camera's parent,
// field of view) and how to glide into it. Authored on CameraMain in the scene.
#pragma once

#include <type_traits>

#include "platform/core/Vector3.h"
#include "platform/tween/Ease.h"

namespace Gulfway {

struct CameraState {
    engine::Vector3 localPosition;            ///< relative to the camera's parent
    engine::Vector3 localRotation;            ///< local Euler angles, degrees
    float fov = 60.0f;                        ///< vertical field of view, degrees
    float duration = 1.0f;                    ///< seconds taken to glide into this framing
    engine::Ease ease = engine::Ease::Linear; ///< ease of the glide
};
static_assert(std::is_trivially_copyable_v<CameraState>);

} // namespace Gulfway

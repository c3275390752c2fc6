// CameraMain: drives the main camera through three framings, one per game phase. A failure or
// a success glides to its framing; a reset (including the one at scene load) jumps back to the
// game framing at once, cancelling any glide. Also asks the engine for 60 frames per second.
//
// Notes:
//  - The glide is three registered sequences side by side (local position, local Euler angles
//    the shortest way, field of view); they run in game time unless the object is on the "UI"
//    layer, so the fail glide is stretched by the slow motion.
//  - The camera component must sit on the same object; without one the field of view is left
//    alone (logged once, when the component is created) and the placement still changes.
#pragma once

#include "framework/Base.h"
#include "game/camera/CameraState.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

namespace Gulfway {

class CameraMain : public Torvane::Core::Base {
public:
    CameraState gameState;    ///< while playing and after a reset
    CameraState failState;    ///< after a failure
    CameraState succeedState; ///< after a success

    /// Glides to `state` over its duration with its ease, from wherever the camera is.
    void ChangeState(CameraState state);
    /// Jumps to `state`; a glide in progress stops where it is first.
    void ChangeStateInstantly(CameraState state);

    void OnGamePreReset();
    void OnGameFailed();
    void OnGameSucceed();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> _camera;
};

} // namespace Gulfway

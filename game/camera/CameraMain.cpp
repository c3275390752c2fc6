/*
 * Ties the camera's framing to the game's events: the handlers stay subscribed from Awake to
 * OnDestroy, and each hands one authored state to ChangeState or ChangeStateInstantly. Both of
 * those kill this component's running sequences before touching the camera, so two glides never
 * compete for the same pose.
 */
#include "game/camera/CameraMain.h"

#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

namespace Gulfway {

void CameraMain::Awake() {
    engine::Application::SetTargetFrameRate(60);
    _camera = GetGameObject().GetComponent<engine::Camera>();
    if (!_camera)
        engine::Debug::LogError("CameraMain on '" + GetGameObject().Name() +
                                "': no Camera on the same object; the field of view will not change");
    Events::GamePreReset += {this, &CameraMain::OnGamePreReset};
    Events::GameFailed += {this, &CameraMain::OnGameFailed};
    Events::GameSucceed += {this, &CameraMain::OnGameSucceed};
}

void CameraMain::OnDestroy() {
    // Each removal names the same object and method as its subscription in Awake, so the events
    // keep no handler into a destroyed component.
    Events::GamePreReset -= {this, &CameraMain::OnGamePreReset};
    Events::GameFailed -= {this, &CameraMain::OnGameFailed};
    Events::GameSucceed -= {this, &CameraMain::OnGameSucceed};
}

void CameraMain::OnGamePreReset() {
    ChangeStateInstantly(gameState);
}

void CameraMain::OnGameFailed() {
    ChangeState(failState);
}

void CameraMain::OnGameSucceed() {
    ChangeState(succeedState);
}

void CameraMain::ChangeStateInstantly(CameraState state) {
    // Must come before the writes below, or a glide still running would move the camera off the
    // new pose.
    KillSequences(false);
    SetLocalPosition(state.localPosition);
    SetLocalRotation(state.localRotation);
    if (engine::Camera* camera = _camera.Get()) camera->fieldOfView = state.fov;
}

void CameraMain::ChangeState(CameraState state) {
    KillSequences(false);
    Sequence({MoveLocal(state.localPosition, state.duration).SetEase(state.ease)});
    Sequence({RotateLocal(state.localRotation, state.duration).SetEase(state.ease)});
    // The tween takes the camera by reference, so this third sequence is left out when there is
    // none.
    if (engine::Camera* camera = _camera.Get())
        Sequence({engine::Tweens::FieldOfView(*camera, state.fov, state.duration).SetEase(state.ease)});
}

} // namespace Gulfway

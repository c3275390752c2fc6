/*
 * Start records the offset from the target and the heading it was taken at. Update only rotates
 * the view, while FixedUpdate only moves it, so the transform's own rotation is what carries a
 * turn from one to the other. Without a target the view can still turn but stays where it is.
 */
#include "game/camera/TopDownCamera.h"

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Gulfway {

void TopDownCamera::Start() {
    if (const engine::Transform* target = Target.Get())
        _offset = GetTransform().Position() - target->Position();
    _startYaw = Yaw();
}

// Zero along +z and 90 along +x; the view's pitch does not enter.
float TopDownCamera::Yaw() const {
    const engine::Vector3 f = GetTransform().Forward();
    return engine::Mathf::Atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

void TopDownCamera::TurnCameraToLeft() {
    GetTransform().Rotate(engine::Vector3::Up(), -RotationSpeed, false);
}
void TopDownCamera::TurnCameraToRight() {
    GetTransform().Rotate(engine::Vector3::Up(), RotationSpeed, false);
}

void TopDownCamera::Update() {
    if (engine::Input::GetKey(engine::KeyCode::Q) || _rotateToLeft) TurnCameraToLeft();
    if (engine::Input::GetKey(engine::KeyCode::E) || _rotateToRight) TurnCameraToRight();
}

void TopDownCamera::FixedUpdate() {
    const engine::Transform* target = Target.Get();
    if (!target) return;
    engine::Transform& t = GetTransform();
    // Measured from the view itself, so whoever sets the view's rotation also sets the offset's.
    const engine::Vector3 offset =
        TurnOffset ? engine::Quaternion::Euler(0, Yaw() - _startYaw, 0) * _offset : _offset;
    const engine::Vector3 desired = target->Position() + offset + target->Forward() * SeeForward;
    // At Smoothing 5 and a 0.02 s step, each step covers a tenth of the remaining way; the clamp
    // prevents overshoot.
    t.SetPosition(engine::Vector3::Lerp(t.Position(), desired,
                                        engine::Mathf::Clamp01(Smoothing * engine::Time::FixedDeltaTime())));
}

} // namespace Gulfway

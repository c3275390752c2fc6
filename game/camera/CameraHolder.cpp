/*
 * Makes its transform follow a Target's position and rotation, in whichever of the three update
 * callbacks UpdateMode selects. Initialization records the starting pose and the offset, and
 * Follow then steers towards the target on each chosen tick. Without a target nothing moves.
 */
#include "game/camera/CameraHolder.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

using engine::Mathf;
using engine::Vector3;

namespace Gulfway {

void CameraHolder::Initialization() {
    SetInitialPosition();
    SetOffset();
}

void CameraHolder::StopFollowing() {
    FollowPosition = false;
}

void CameraHolder::StartFollowing() {
    FollowPosition = true;
    // Records the position again, so axes that are not followed now hold where the holder stands
    // at this restart; Offset stays as it was.
    SetInitialPosition();
}

void CameraHolder::SetInitialPosition() {
    const engine::Transform& t = GetTransform();
    _initialPosition = _lastTargetPosition = t.Position();
    _initialRotation = t.Rotation();
}

void CameraHolder::SetOffset() {
    const engine::Transform* target = Target.Get();
    if (!target) return;
    const Vector3 own = GetTransform().Position();
    const Vector3 at = target->Position();
    // Each flagged axis overwrites its Offset component with the current gap: holder at x 2 and
    // target at x 5 give -3.
    if (AddInitialDistanceXToXOffset) Offset.x = own.x - at.x;
    if (AddInitialDistanceYToYOffset) Offset.y = own.y - at.y;
    if (AddInitialDistanceZToZOffset) Offset.z = own.z - at.z;
}

void CameraHolder::Update() {
    if (UpdateMode == Modes::EveryFrame) Follow();
}
void CameraHolder::FixedUpdate() {
    if (UpdateMode == Modes::PhysicsStep) Follow();
}
void CameraHolder::LateUpdate() {
    if (UpdateMode == Modes::AfterFrame) Follow();
}

void CameraHolder::Follow() {
    if (!Target) return;
    FollowTargetRotation();
    FollowTargetPosition();
}

void CameraHolder::FollowTargetRotation() {
    const engine::Transform* target = Target.Get();
    if (!FollowRotation || !target) return;
    engine::Transform& t = GetTransform();
    _newTargetRotation = target->Rotation();
    // The clamp keeps a long frame from turning past the target. A 0.02 s step at speed 10 covers
    // 0.2 of the remaining turn.
    if (InterpolateRotation)
        t.SetRotation(
            engine::Quaternion::Slerp(t.Rotation(), _newTargetRotation,
                                      Mathf::Clamp01(engine::Time::DeltaTime() * FollowRotationSpeed)));
    else
        t.SetRotation(_newTargetRotation);
}

void CameraHolder::FollowTargetPosition() {
    const engine::Transform* target = Target.Get();
    if (!FollowPosition || !target) return;
    engine::Transform& t = GetTransform();
    _newTargetPosition = target->Position() + Offset;
    if (!FollowPositionX) _newTargetPosition.x = _initialPosition.x;
    if (!FollowPositionY) _newTargetPosition.y = _initialPosition.y;
    if (!FollowPositionZ) _newTargetPosition.z = _initialPosition.z;

    const Vector3 own = t.Position();
    // From here d is the distance to the goal, s the step to take and d - s the gap left
    // afterwards. With d = 5 and a clamped factor of 0.2, s is 1 and the gap 4.
    const float d = Vector3::Distance(own, _newTargetPosition);
    _direction = (_newTargetPosition - own).Normalized();
    float s = InterpolatePosition ? d * Mathf::Clamp01(engine::Time::DeltaTime() * FollowPositionSpeed) : d;
    // Skips the move when it would end closer than the minimum; without interpolation the gap left
    // is 0, so any positive minimum holds the camera still.
    if (UseMinimumDistanceBeforeFollow && d - s < MinimumDistanceBeforeFollow) s = 0;
    // Runs after the minimum check so that it can override a cancelled step: with d = 5 and a
    // maximum of 3, s becomes 2 and the holder ends exactly 3 away.
    if (UseMaximumDistance && d - s >= MaximumDistance) s = d - MaximumDistance;
    if (s != 0) t.SetPosition(own + _direction * s);
}

} // namespace Gulfway

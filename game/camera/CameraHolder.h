// CameraHolder: a configurable follower for a camera (or any object) tracking a Target:
// per-axis position following with an offset (optionally captured from the starting layout),
// interpolation, a dead zone and a leash, and rotation following, run in the phase of the
// frame UpdateMode selects. Rotation runs first, then position; without a Target nothing runs.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Gulfway {

class CameraHolder : public engine::Component {
public:
    /// The phase following runs in.
    enum class Modes : std::uint8_t { EveryFrame = 0, PhysicsStep = 1, AfterFrame = 2 };

    bool FollowPosition = true;
    bool FollowRotation = true;
    engine::Ref<engine::Transform> Target;
    engine::Vector3 Offset; ///< added to the target position, world units
    bool AddInitialDistanceXToXOffset = false;
    bool AddInitialDistanceYToYOffset = false;
    bool AddInitialDistanceZToZOffset = false;
    bool InterpolatePosition = true;
    bool InterpolateRotation = true;
    float FollowPositionSpeed = 10; ///< share of the way per second (times the frame time)
    float FollowRotationSpeed = 10;
    Modes UpdateMode = Modes::EveryFrame;
    bool FollowPositionX = true;
    bool FollowPositionY = true;
    bool FollowPositionZ = true;
    bool UseMinimumDistanceBeforeFollow = false;
    float MinimumDistanceBeforeFollow = 1; ///< world units
    bool UseMaximumDistance = false;
    float MaximumDistance = 1; ///< world units

    /// SetInitialPosition, then SetOffset; runs when the component first becomes active.
    virtual void Initialization();
    /// Freezes the position; rotation following goes on.
    virtual void StopFollowing();
    /// Follows again from the current pose.
    virtual void StartFollowing();
    virtual void SetInitialPosition();
    virtual void SetOffset();
    virtual void FollowTargetPosition();
    virtual void FollowTargetRotation();

    void Start() override { Initialization(); }
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    void Follow();

    engine::Vector3 _newTargetPosition;
    engine::Vector3 _initialPosition;
    engine::Vector3 _lastTargetPosition;
    engine::Vector3 _direction;
    engine::Quaternion _newTargetRotation;
    engine::Quaternion _initialRotation;
};

} // namespace Gulfway

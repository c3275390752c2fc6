// TopDownCamera: a smoothed follower that keeps its starting offset from the Target, looks
// ahead SeeForward units along the target's facing, and turns about world up by Q / E or two
// held on-screen buttons. Turning changes where it looks, not where it stands, unless
// TurnOffset is set: then the offset turns with the view and the follower circles the target.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace Gulfway {

class TopDownCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> Target;
    float SeeForward = 0;    ///< look-ahead along the target's forward axis, world units
    float RotationSpeed = 3; ///< degrees per frame while turning
    float Smoothing = 5;     ///< share of the way per second of physics steps
    bool TurnOffset = false; ///< the offset turns with the view, keeping the target in the middle of it

    /// One frame's turn, as the keys do.
    void TurnCameraToLeft();
    void TurnCameraToRight();
    /// For on-screen buttons held down.
    void MobileToLeft(bool active) { _rotateToLeft = active; }
    void MobileToRight(bool active) { _rotateToRight = active; }

    [[nodiscard]] engine::Vector3 Offset() const { return _offset; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    /// The heading of the view about world up, degrees.
    [[nodiscard]] float Yaw() const;

    engine::Vector3 _offset;
    float _startYaw = 0;                   ///< the heading the offset was taken at
    [[maybe_unused]] bool _rotate = false; // part of the follower's state; nothing sets it
    bool _rotateToLeft = false;
    bool _rotateToRight = false;
};

} // namespace Gulfway

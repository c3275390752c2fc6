// CharacterController: an upright capsule moved by explicit motion requests.
//
// Move(motion) sweeps the capsule through the world and slides it along what it meets: it
// climbs surfaces up to the slope limit, refuses steeper ones, steps onto ledges up to the step
// offset, and reports every surface touched during the move to the components of its object
// (OnControllerColliderHit), after the move. It collides with every solid collider whose layer
// collides with its own; triggers see it as a kinematic body. A disabled controller does not
// move. Without a physics world Move just translates the object.
#pragma once

#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

/// Where the last Move touched something (bits).
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
[[nodiscard]] constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
[[nodiscard]] constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// True when any bit of `bits` is set in `flags`.
[[nodiscard]] constexpr bool HasFlag(CollisionFlags flags, CollisionFlags bits) {
    return (flags & bits) != CollisionFlags::None;
}

class CharacterController final : public Collider {
public:
    CharacterController() = default;

    /// Moves by `motion` (world units), colliding and sliding; returns where it touched.
    CollisionFlags Move(Vector3 motion);

    /// The last Move ended touching ground below.
    [[nodiscard]] bool IsGrounded() const { return HasFlag(_flags, CollisionFlags::Below); }
    [[nodiscard]] CollisionFlags GetCollisionFlags() const { return _flags; }
    /// Distance actually moved by the last Move, per second of frame time.
    [[nodiscard]] Vector3 Velocity() const { return _velocity; }

    /// Radius and total height in local units (defaults 0.5 and 2); radius scales with the
    /// larger horizontal scale, height with the vertical one.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    /// Steepest walkable surface, degrees from the horizontal (default 45).
    [[nodiscard]] float SlopeLimit() const { return _slopeLimit; }
    void SetSlopeLimit(float degrees) { _slopeLimit = degrees; }
    /// Tallest ledge the controller steps onto while walking on ground (default 0.3).
    [[nodiscard]] float StepOffset() const { return _stepOffset; }
    void SetStepOffset(float offset) { _stepOffset = offset < 0 ? 0 : offset; }
    /// Gap kept between the capsule and what it touches (default 0.01).
    [[nodiscard]] float SkinWidth() const { return _skinWidth; }
    void SetSkinWidth(float width) { _skinWidth = width < 0.0001f ? 0.0001f : width; }

    [[nodiscard]] ColliderShapeDesc DescribeShape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    float _slopeLimit = 45.0f;
    float _stepOffset = 0.3f;
    float _skinWidth = 0.01f;
    CollisionFlags _flags = CollisionFlags::None;
    Vector3 _velocity;
};

/// One surface the controller touched during a Move.
struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;     ///< what was touched
    Ref<Rigidbody> rigidbody;   ///< its body, if any
    Ref<GameObject> gameObject; ///< its object
    Ref<Transform> transform;   ///< its transform
    Vector3 point;              ///< world contact point
    Vector3 normal;             ///< surface normal at the point, towards the controller
    Vector3 moveDirection;      ///< unit direction of the whole Move
    float moveLength = 0;       ///< distance travelled in this Move before the touch
};

} // namespace engine

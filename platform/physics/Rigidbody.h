// Rigidbody: makes its object (and the colliders on it and below it) move under physics.
//
// A dynamic body is simulated: gravity, forces and contacts move it and it writes its pose
// back to its transform after every physics step. A kinematic body is moved only through its
// transform; it pushes dynamic bodies, ignores forces, and (as any body) lets its colliders
// receive trigger messages. Forces act during the next physics step; impulses and velocity
// changes take effect at once. Velocities are in world units (and radians) per second.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace engine {

namespace detail {
class PhysicsBackend;
}

/// How AddForce and its relatives interpret their vector.
enum class ForceMode : std::uint8_t {
    Force,          ///< newtons, over the next step (uses the mass)
    Acceleration,   ///< units per second squared, over the next step (ignores the mass)
    Impulse,        ///< newton-seconds, at once (uses the mass)
    VelocityChange, ///< units per second, at once (ignores the mass)
};

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    /// Mass in kilograms (values below 1e-7 are raised to it).
    [[nodiscard]] float Mass() const { return _mass; }
    void SetMass(float mass);
    [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag: each step divides the velocity by (1 + drag * step).
    [[nodiscard]] float Drag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    [[nodiscard]] Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    /// Radians per second about each world axis.
    [[nodiscard]] Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);
    /// The body's origin in world space (its transform's position).
    [[nodiscard]] Vector3 Position() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// A force at a world point: pushes and turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    /// A push away from `explosionPosition` of `explosionForce`, falling off linearly to zero at
    /// `explosionRadius` (a radius of 0 means no fall-off). The direction is taken from a centre
    /// lowered by `upwardsModifier`, which lifts bodies. Bodies beyond the radius are untouched.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    /// A dying body gives its parked record back at once, not when its memory goes.
    void OnDestroy() override;

private:
    friend class detail::PhysicsBackend;
    void Changed();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _isKinematic = false;
    bool _useGravity = true;
    Vector3 _velocity; // mirrors the simulated body while it has none
    Vector3 _angularVelocity;
    detail::PhysicsBackend* _backend = nullptr; // set while registered; the world clears it
    int _slot = -1;
    bool _parked = false; // disabled while kinematic: its record waits for the next enable
};

} // namespace engine

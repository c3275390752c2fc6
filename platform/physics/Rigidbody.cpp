/*
 * Holds a body's settings and velocities and forwards them to the physics backend while the
 * component is registered with one. Enabling adds or unparks the record, disabling parks it and
 * destruction removes it. Mass, kinematic and gravity changes are reported through Changed, while
 * velocities and forces go straight to the Bullet body that LiveBody returns. Without a live body,
 * velocities stay in the component's fields and forces are dropped.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine {
namespace {
// A positive floor keeps the inverse mass finite; Bullet treats a mass of 0 as a static body.
constexpr float kMinMass = 1e-7f;
}

Rigidbody::~Rigidbody() {
    if (_backend) _backend->RemoveBody(*this);
}

// A parked record is reused; otherwise the current world gets a new one. With no world the
// component stays unregistered, and a world created later takes it in.
void Rigidbody::OnEnable() {
    if (_backend && _parked)
        _backend->UnparkBody(*this);
    else if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Backend().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (_backend && !_parked) _backend->ParkBody(*this);
}

void Rigidbody::OnDestroy() {
    if (_backend) _backend->RemoveBody(*this);
}

void Rigidbody::Changed() {
    if (_backend) _backend->BodyChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // Written as a negated comparison so that NaN, which fails every comparison, is raised to the
    // minimum too.
    if (!(mass >= kMinMass)) {
        Debug::LogWarning("Rigidbody on \"" + GetGameObject().Name() + "\": mass " + std::to_string(mass) +
                          " is below the minimum; using 1e-7");
        mass = kMinMass;
    }
    // Compared after the clamp, so setting 0 twice reports only one change.
    if (_mass == mass) return;
    _mass = mass;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    // A negative drag would make the step's divisor smaller than 1 and speed the body up, so it
    // becomes 0.
    _drag = drag < 0 ? 0 : drag;
}
void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = drag < 0 ? 0 : drag;
}

namespace {
// Velocities live on the Bullet body while it is simulated, and on the component otherwise.
template <auto Get>
Vector3 ReadMotion(detail::PhysicsBackend* backend, const Rigidbody& body, Vector3 kept) {
    if (backend)
        if (const btRigidBody* rigid = backend->LiveBody(body)) return detail::FromBt((rigid->*Get)());
    return kept;
}
template <auto Set>
void WriteMotion(detail::PhysicsBackend* backend, const Rigidbody& body, Vector3 value) {
    if (!backend) return;
    if (btRigidBody* rigid = backend->LiveBody(body)) {
        (rigid->*Set)(detail::ToBt(value));
        // A sleeping body is not integrated, so without waking it the new velocity would not move
        // it.
        rigid->activate(true);
    }
}
} // namespace

Vector3 Rigidbody::Velocity() const {
    return ReadMotion<&btRigidBody::getLinearVelocity>(_backend, *this, _velocity);
}
void Rigidbody::SetVelocity(Vector3 velocity) {
    // Stored first, so Velocity returns it even when there is no live body to write to.
    _velocity = velocity;
    WriteMotion<&btRigidBody::setLinearVelocity>(_backend, *this, velocity);
}
Vector3 Rigidbody::AngularVelocity() const {
    return ReadMotion<&btRigidBody::getAngularVelocity>(_backend, *this, _angularVelocity);
}
void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    _angularVelocity = velocity;
    WriteMotion<&btRigidBody::setAngularVelocity>(_backend, *this, velocity);
}

Vector3 Rigidbody::Position() const {
    return GetTransform().Position();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* rigid = _backend ? _backend->LiveBody(*this) : nullptr;
    if (!rigid) return; // kinematic, or not simulated
    const btVector3 f = detail::ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Bullet divides by the mass, so multiplying cancels it: 3 units/s² on mass 4 is a force
        // of 12, and 12 / 4 gives 3.
        rigid->applyCentralForce(f * _mass);
        break;
    case ForceMode::Impulse:
        rigid->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        rigid->setLinearVelocity(rigid->getLinearVelocity() + f);
        break;
    }
    rigid->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* rigid = _backend ? _backend->LiveBody(*this) : nullptr;
    if (!rigid) return;
    const btVector3 t = detail::ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        rigid->applyTorque(t);
        break;
    // An angular acceleration over the coming step, whatever the inertia.
    case ForceMode::Acceleration:
        // Bullet would put a torque through the inertia, so the velocity is changed directly: 10
        // rad/s² with a step of 0.02 s adds 0.2 rad/s now.
        rigid->setAngularVelocity(rigid->getAngularVelocity() + t * Time::FixedDeltaTime());
        break;
    case ForceMode::Impulse:
        rigid->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        rigid->setAngularVelocity(rigid->getAngularVelocity() + t);
        break;
    }
    rigid->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    btRigidBody* rigid = _backend ? _backend->LiveBody(*this) : nullptr;
    if (!rigid) return;
    const btVector3 f = detail::ToBt(force);
    // Bullet wants the point relative to the centre of mass, in world axes; a zero arm pushes
    // without turning.
    const btVector3 arm = detail::ToBt(position) - rigid->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        rigid->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        rigid->applyForce(f * _mass, arm);
        break;
    case ForceMode::Impulse:
        rigid->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // The mass cancels only for the linear part; how much the body turns still depends on its
        // inertia.
        rigid->applyImpulse(f * _mass, arm);
        break;
    }
    rigid->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 position = Position();
    const float distance = Vector3::Distance(position, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // For force 100 and radius 10, a body 4 away gets falloff 0.6 and a push of 60; a radius of 0
    // or less skips the division.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // Only the direction uses the lowered centre, not the falloff: 3 units along x at the same
    // height, with a modifier of 2, gives (3, 2, 0) before normalizing.
    Vector3 direction = (position - (explosionPosition - Vector3(0, upwardsModifier, 0))).Normalized();
    // A body exactly at the lowered centre has no direction away from it, so it is pushed up.
    if (direction == Vector3::Zero()) direction = Vector3::Up();
    AddForce(direction * (explosionForce * falloff), mode);
}

} // namespace engine

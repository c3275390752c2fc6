/*
 * Links a collider's lifecycle and property changes to the physics backend. Enabling registers it
 * or revives its parked record, disabling parks it, and destruction removes it. Setters report
 * changes even while parked, because they test _backend directly.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine {

Collider::~Collider() {
    if (_backend) _backend->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_backend) _backend->ColliderChanged(*this);
}

void Collider::SetCenter(Vector3 center) {
    if (_center == center) return;
    _center = center;
    if (_backend) _backend->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (_backend) _backend->ColliderChanged(*this);
}

// The search starts at the collider's own object and passes over disabled bodies, so an enabled
// one higher up can still be found.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->IsActiveAndEnabled()) return body;
    }
    return nullptr;
}

Bounds Collider::GetBounds() const {
    if (!InWorld()) return Bounds(GetTransform().Position(), Vector3::Zero());
    return _backend->WorldBounds(*this);
}

void Collider::OnEnable() {
    // A parked record is reused; otherwise the collider joins the current world, or stays
    // unregistered if there is none.
    if (_backend && _parked)
        _backend->UnparkCollider(*this);
    else if (PhysicsWorld* world = PhysicsWorld::Current())
        world->Backend().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_backend && !_parked) _backend->ParkCollider(*this);
}

void Collider::OnDestroy() {
    if (_backend) _backend->RemoveCollider(*this);
}

} // namespace engine

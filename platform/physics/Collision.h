// Collision and ContactPoint: what a contact-enter notification carries, seen from one side.
#pragma once

#include <array>
#include <span>
#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

/// One point of a contact, in world space.
struct ContactPoint {
    Vector3 point;        ///< world position, midway between the two surfaces
    Vector3 normal;       ///< unit normal pointing from the other collider towards this one
    float separation = 0; ///< distance between the surfaces, negative while they overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

/// A contact that began in the last physics step, seen from one of its two colliders.
/// A plain value: safe to copy and keep; its handles read empty once their objects are gone.
struct Collision {
    static constexpr int kMaxContacts = 8;

    Ref<Collider> collider;     ///< the other collider
    Ref<Rigidbody> rigidbody;   ///< the other collider's body (empty when it has none)
    Ref<GameObject> gameObject; ///< the other collider's object
    Ref<Transform> transform;   ///< the other collider's transform
    Vector3 relativeVelocity;   ///< other body's velocity minus this one's, units per second
    std::array<ContactPoint, kMaxContacts> contacts{};
    int contactCount = 0;

    /// The contact points (at most kMaxContacts; deepest first).
    [[nodiscard]] std::span<const ContactPoint> Contacts() const {
        return {contacts.data(), static_cast<std::size_t>(contactCount)};
    }
};

static_assert(std::is_trivially_copyable_v<Collision>);

} // namespace engine

// Collider: the base of every shape that takes part in physics (boxes, spheres, capsules,
// meshes and the character controller's capsule).
//
// A collider is in the physics world while it is enabled on an active object and a
// PhysicsWorld serves the runtime. It moves with the nearest Rigidbody on its object or above
// it (several colliders under one body form one compound shape); without a body it is static.
// Shapes scale with the transform's lossy scale. Changes made through the setters, the
// transform or the object's layer reach the world at the next physics step or query.
//
// Messages, sent to every component of the collider's object and of its body's object:
// - triggers: OnTriggerEnter in the first step two colliders overlap, OnTriggerStay in each
//   later step they still do, OnTriggerExit in the first step they no longer do. One side must
//   be a trigger and one side must have a body (kinematic counts; so does a controller).
// - contacts: OnCollisionEnter when two solid colliders start touching and one of them is on a
//   moving (non-kinematic) body.
// Disabling, deactivating or destroying a collider ends its overlaps without any exit message.
// A disabled collider keeps its record and Bullet object, switched out of every pair and query,
// so enabling it again (a pooled object reused) builds nothing.
// The solid colliders of a moving body collide with the layer of the body's object.
#pragma once

#include <cstdint>

#include "platform/core/Bounds.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace engine {

class Mesh;
class Rigidbody;
namespace detail {
class PhysicsBackend;
}

/// A collider's shape in its object's local units, before the lossy scale is applied.
struct ColliderShapeDesc {
    enum class Kind : std::uint8_t { None, Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::None;
    Vector3 size;               ///< box: full size
    float radius = 0;           ///< sphere and capsule
    float height = 0;           ///< capsule: total height, caps included
    int direction = 1;          ///< capsule axis: 0 = x, 1 = y, 2 = z
    const Mesh* mesh = nullptr; ///< mesh: the triangles (owned by the collider)
    std::uint32_t meshVersion = 0;
    bool convex = false; ///< mesh: use the convex hull of the vertices

    friend bool operator==(const ColliderShapeDesc&, const ColliderShapeDesc&) = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter / Stay / Exit) and never blocks anything.
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Offset of the shape from the object's origin, in local units.
    [[nodiscard]] Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);

    /// The enabled Rigidbody on this object or the nearest parent that has one, or nullptr.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;
    /// World-space bounds as the physics world last saw them (zero size when not in a world).
    [[nodiscard]] Bounds GetBounds() const;
    /// True while the collider is part of a physics world.
    [[nodiscard]] bool InWorld() const { return _backend != nullptr && !_parked; }

    void OnEnable() override;
    void OnDisable() override;
    /// A dying collider gives its parked record back at once, not when its memory goes.
    void OnDestroy() override;

    /// The shape to build (called by the physics world).
    [[nodiscard]] virtual ColliderShapeDesc DescribeShape() const = 0;

protected:
    Collider() = default;
    /// Tells the world that DescribeShape changed.
    void ShapeChanged();
    /// The world's implementation while registered, else nullptr; and the slot in it.
    [[nodiscard]] detail::PhysicsBackend* Backend() const { return _parked ? nullptr : _backend; }
    [[nodiscard]] int Slot() const { return _slot; }

private:
    friend class detail::PhysicsBackend;

    Vector3 _center;
    bool _isTrigger = false;
    detail::PhysicsBackend* _backend = nullptr; // set while registered; the world clears it
    int _slot = -1;
    // Disabled, its record and Bullet object kept out of every pair, ready for the next enable
    // (pooled objects come and go by the thousand).
    bool _parked = false;
};

} // namespace engine

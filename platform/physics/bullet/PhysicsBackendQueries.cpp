// PhysicsBackend, the queries: rays, overlaps, and the capsule sweeps of the character
// controller, each filtered by layer mask and by whether triggers count.
#include "platform/core/Transform.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine::detail {

namespace {

// One callback for both ray queries. With `all` null it keeps the nearest hit in `best` and
// shortens the ray as it goes; with `all` set it appends each resolved hit and leaves the ray at
// full length. `best.slot` stays -1 until a hit is accepted, which is how RayClosest tells a miss.
struct RayCallback final : btCollisionWorld::RayResultCallback {
    const PhysicsBackend& backend;
    std::uint32_t mask;
    bool triggers;
    std::vector<RayHit>* all;
    RayHit best;

    RayCallback(const PhysicsBackend& b, std::uint32_t m, bool t, std::vector<RayHit>* a)
        : backend(b)
        , mask(m)
        , triggers(t)
        , all(a) {
        // Makes Bullet cast the ray against convex shapes with its GJK caster instead of the
        // default sub-simplex one. Triangle meshes are tested by other code and do not depend on
        // this flag.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Replaces Bullet's two-way group and mask test: just the object's layer bit counts, so an
    // object on layer 3 (group 8) passes when `mask` has bit 8 set, whatever its own mask says.
    // Triggers are recognised by their missing contact response.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child index in m_triangleIndex. A single convex shape
        // comes without shape info, hence the -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = backend.Resolve(r.m_collisionObject, child);
        // Returning the unchanged fraction discards this hit without shortening the ray, so
        // objects behind it can still be found.
        if (slot < 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is kept as it is, since normalizing it would divide by zero.
        if (normal.length2() > 0) normal.normalize();
        const RayHit hit{slot, r.m_hitFraction, normal};
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
        // Bullet reads this member to skip anything farther, so no comparison is needed here:
        // after a hit at 0.6, one at 0.4 replaces it and one at 0.8 is not reported.
        m_closestHitFraction = r.m_hitFraction;
        best = hit;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    const PhysicsBackend& backend;
    const btCollisionObject* query;
    std::uint32_t mask;
    bool triggers;
    std::vector<Ref<Collider>>& out;

    OverlapCallback(const PhysicsBackend& b, const btCollisionObject* q, std::uint32_t m, bool t,
                    std::vector<Ref<Collider>>& o)
        : backend(b)
        , query(q)
        , mask(m)
        , triggers(t)
        , out(o) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }

    btScalar addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* w0, int /*partId0*/,
                             int index0, const btCollisionObjectWrapper* w1, int /*partId1*/,
                             int index1) override {
        // Bullet may hand over the pair in either order, so the query object has to be identified
        // before the other side is used.
        const bool otherIs1 = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = otherIs1 ? w1 : w0;
        // The wrapper's index names the compound child when there is one; otherwise the index
        // reported with the contact is used.
        const int index = other->m_index >= 0 ? other->m_index : (otherIs1 ? index1 : index0);
        const int slot = backend.Resolve(other->getCollisionObject(), index);
        if (slot < 0) return 0;
        Collider* c = backend.Record(slot).collider;
        // Several contact points, or several children, can lead to the same collider, so it is
        // added once. The search also covers whatever the caller already had in `out`.
        if (std::find(out.begin(), out.end(), Ref<Collider>(c)) == out.end()) out.emplace_back(c);
        return 0;
    }
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    const PhysicsBackend& backend;
    const btCollisionObject* self;
    std::uint32_t mask;
    btVector3 direction;
    SweepHit best;

    SweepCallback(const PhysicsBackend& b, const btCollisionObject* s, std::uint32_t m, const btVector3& d)
        : backend(b)
        , self(s)
        , mask(m)
        , direction(d) {}

    // Triggers never stop a sweep, and `self` keeps the moving controller from hitting its own
    // object, which it starts inside.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self || !object->hasContactResponse()) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Without a usable normal the direction test below means nothing, so the hit is dropped.
        if (normal.length2() < 1e-12f) return m_closestHitFraction;
        normal.normalize();
        // A surface touched while moving along or away from it does not stop the move.
        if (normal.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = backend.Resolve(r.m_hitCollisionObject, child);
        if (slot < 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best = {true, r.m_hitFraction, r.m_hitPointLocal, normal, slot};
        return r.m_hitFraction;
    }
};

// Finds the single deepest contact of a probe. Distances are negative inside a solid and `deepest`
// starts at 0, so separated points never count; of -0.02, -0.05 and -0.01, the second is kept.
struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    const btCollisionObject* self;
    std::uint32_t mask;
    btScalar deepest = 0;
    btVector3 normal{0, 0, 0};

    PenetrationCallback(const btCollisionObject* p, const btCollisionObject* s, std::uint32_t m)
        : probe(p)
        , self(s)
        , mask(m) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == self || !object->hasContactResponse()) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = cp.getDistance();
        if (distance >= deepest) return 0;
        deepest = distance;
        // The normal points from the second object towards the first.
        normal = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

} // namespace

// Leaves `hit` untouched on a miss.
bool PhysicsBackend::RayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                                RayHit& hit) const {
    RayCallback cb(*this, mask, triggers, nullptr);
    _world->rayTest(from, to, cb);
    if (cb.best.slot < 0) return false;
    hit = cb.best;
    return true;
}

// Appends to `hits` without clearing or sorting: order follows Bullet's traversal, not distance,
// and one collider can appear several times, for example once per mesh triangle crossed.
void PhysicsBackend::RayAll(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                            std::vector<RayHit>& hits) const {
    RayCallback cb(*this, mask, triggers, &hits);
    _world->rayTest(from, to, cb);
}

void PhysicsBackend::Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t mask,
                             bool triggers, std::vector<Ref<Collider>>& out) const {
    // The query object lives on the stack and is never added to the world; it just lends the shape
    // and pose to the contact test.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(*this, &query, mask, triggers, out);
    _world->contactTest(&query, cb);
}

Bounds PhysicsBackend::WorldBounds(const Collider& collider) {
    // Must come before the slot and shape are read, as pending changes may still alter both.
    Sync();
    if (collider._backend != this || collider._slot < 0)
        return Bounds(collider.GetTransform().Position(), {});
    const ColliderRecord& r = _colliders[collider._slot];
    if (!r.shape.shape) return Bounds(collider.GetTransform().Position(), {});
    btVector3 min, max;
    // Measured from the collider's own shape and pose, so a child of a compound gets its own box
    // and not the whole body's.
    r.shape.shape->getAabb(ColliderPose(r), min, max);
    return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

SweepHit PhysicsBackend::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                               int selfSlot, std::uint32_t mask) const {
    const btVector3 delta = to - from;
    // A move shorter than about 1e-7 has no direction to normalize, so it reports no hit, with
    // fraction 1.
    if (delta.length2() < 1e-14f) return {};
    // `selfSlot` is used unchecked and must be a valid slot.
    const btCollisionObject* self = _colliders[selfSlot].object.get();
    SweepCallback cb(*this, self, mask, delta.normalized());
    // The same rotation at both ends makes the sweep a pure translation with the shape upright.
    const btQuaternion upright = btQuaternion::getIdentity();
    _world->convexSweepTest(&shape, btTransform(upright, from), btTransform(upright, to), cb);
    return cb.best;
}

bool PhysicsBackend::DeepestPenetration(const btCollisionShape& shape, const btVector3& position,
                                        int selfSlot, std::uint32_t mask, btVector3& push) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    const btCollisionObject* self = _colliders[selfSlot].object.get();
    PenetrationCallback cb(&probe, self, mask);
    _world->contactTest(&probe, cb);
    // Penetration shallower than 1e-5 counts as no contact, and `push` is then left unset. A
    // deepest distance of -0.03 with normal (0,1,0) gives a push of (0,0.03,0), which resolves
    // that one contact and not others the shape may have.
    if (cb.deepest > -1e-5f) return false;
    push = cb.normal * -cb.deepest;
    return true;
}

const btConvexShape* PhysicsBackend::ControllerShape(int slot) {
    Sync();
    const ColliderRecord& r = _colliders[slot];
    // The static_cast below is unchecked, so the convex test has to come first. The returned
    // pointer stays owned by the record's shape.
    if (!r.collider || !r.shape.shape || !r.shape.shape->isConvex()) return nullptr;
    return static_cast<const btConvexShape*>(r.shape.shape.get());
}

} // namespace engine::detail

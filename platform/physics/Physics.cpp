/*
 * Answers ray casts and overlap queries against the current physics world and forwards a few
 * settings to it. A query first takes a backend whose pending transform changes have been applied,
 * turns engine vectors into Bullet ones, lets the backend collect raw results and converts those
 * back to engine types. The overloads that return a vector or drop the hit are thin wrappers
 * around the ones that fill a caller's object. With no current world, queries come back empty,
 * setters log a warning and getters return fixed defaults.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <string_view>

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine {
namespace {

// Sync runs before the backend is handed out, so a query sees objects where their transforms are
// now and not where the last step left them. Returns nullptr when no world is current; callers
// must test for it.
detail::PhysicsBackend* SyncedBackend() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world) return nullptr;
    world->Backend().Sync();
    return &world->Backend();
}

bool SeesTriggers(const detail::PhysicsBackend& backend, QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::UseGlobal ? backend.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

PhysicsWorld* WorldFor(std::string_view what) {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world)
        Debug::LogWarning(std::string("Physics.") + std::string(what) + ": no physics world; ignored");
    return world;
}

// The ray's end, or false for a zero direction or a non-positive length.
bool RayEnd(Vector3 origin, Vector3& direction, float& maxDistance, btVector3& to) {
    // Works in place: direction comes back with unit length and maxDistance capped, and MakeHit
    // relies on both. With origin (0,1,0), direction (0,0,5) and maxDistance 10, direction becomes
    // (0,0,1) and the end point (0,1,10).
    direction = direction.Normalized();
    // The negated comparison also turns away NaN, which a plain maxDistance <= 0 would let
    // through.
    if (direction == Vector3::Zero() || !(maxDistance > 0)) return false;
    // The default length is infinity, which would give an infinite end point, so it is cut before
    // the multiplication.
    maxDistance = std::min(maxDistance, Physics::MaxRayLength);
    to = detail::ToBt(origin + direction * maxDistance);
    return true;
}

RaycastHit MakeHit(const detail::PhysicsBackend& backend, const detail::RayHit& raw, Vector3 origin,
                   Vector3 direction, float length) {
    RaycastHit hit;
    hit.collider = backend.Record(raw.slot).collider;
    hit.rigidbody = backend.BodyOfCollider(raw.slot);
    // The fraction runs from 0 at the origin to 1 at the ray's end, so 0.25 of a ray 10 long is a
    // distance of 2.5. The length must be the capped one that built the end point.
    hit.distance = raw.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = detail::FromBt(raw.normal);
    return hit;
}

} // namespace

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? &c->GetTransform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    detail::PhysicsBackend* backend = SyncedBackend();
    btVector3 to;
    if (!backend || !RayEnd(origin, direction, maxDistance, to)) return false;
    detail::RayHit raw;
    if (!backend->RayClosest(detail::ToBt(origin), to, layerMask, SeesTriggers(*backend, triggers), raw))
        return false;
    hit = MakeHit(*backend, raw, origin, direction, maxDistance);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

std::size_t Physics::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                                float maxDistance, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    // Cleared before the early return, so a failed query cannot leave the previous call's hits in
    // the caller's vector.
    hits.clear();
    detail::PhysicsBackend* backend = SyncedBackend();
    btVector3 to;
    if (!backend || !RayEnd(origin, direction, maxDistance, to)) return 0;
    std::vector<detail::RayHit> raw;
    backend->RayAll(detail::ToBt(origin), to, layerMask, SeesTriggers(*backend, triggers), raw);
    // Nearest first, one hit per collider (a mesh is entered and left through two triangles).
    std::sort(raw.begin(), raw.end(), [](const detail::RayHit& a, const detail::RayHit& b) {
        // The slot breaks ties, so that equal fractions still give a fixed order.
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.slot < b.slot;
    });
    for (const detail::RayHit& r : raw) {
        // As raw is sorted, the first hit met for a collider is its nearest and later ones are
        // dropped. The scan is linear in the hits kept so far.
        const bool seen = std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& h) {
            return h.collider.Get() == backend->Record(r.slot).collider;
        });
        if (!seen) hits.push_back(MakeHit(*backend, r, origin, direction, maxDistance));
    }
    return hits.size();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                                  QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> results;
    OverlapSphere(center, radius, results, layerMask, triggers);
    return results;
}

std::size_t Physics::OverlapSphere(Vector3 center, float radius, std::vector<Ref<Collider>>& results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    detail::PhysicsBackend* backend = SyncedBackend();
    // A zero radius passes; negative and NaN radii return no results.
    if (!backend || !(radius >= 0)) return 0;
    btSphereShape sphere(radius);
    backend->Overlap(sphere, btTransform(btQuaternion::getIdentity(), detail::ToBt(center)), layerMask,
                     SeesTriggers(*backend, triggers), results);
    return results.size();
}

std::vector<Ref<Collider>> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                               std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Ref<Collider>> results;
    OverlapBox(center, halfExtents, results, orientation, layerMask, triggers);
    return results;
}

std::size_t Physics::OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Ref<Collider>>& results,
                                Quaternion orientation, std::uint32_t layerMask,
                                QueryTriggerInteraction triggers) {
    results.clear();
    detail::PhysicsBackend* backend = SyncedBackend();
    if (!backend) return 0;
    const Vector3 half{std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z)};
    btBoxShape box(detail::ToBt(half));
    // Bullet's margin lies inside the box, so a thin box needs a smaller one: a least half extent
    // of 0.1 gives 0.025, while 1 gives the full 0.04.
    box.setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    backend->Overlap(box, btTransform(detail::ToBt(orientation.Normalized()), detail::ToBt(center)),
                     layerMask, SeesTriggers(*backend, triggers), results);
    return results.size();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = WorldFor("IgnoreLayerCollision"))
        world->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layerA, layerB);
}

Vector3 Physics::Gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // Getters stay silent without a world and return a default, here 9.81 downwards along y.
    return world ? world->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* world = WorldFor("SetGravity")) world->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* world = PhysicsWorld::Current();
    return !world || world->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* world = WorldFor("SetQueriesHitTriggers")) world->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

} // namespace engine

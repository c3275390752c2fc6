// Broadphase: Bullet's two-tree broadphase, with the moves a level start makes kept cheap.
//
// - Bounds set to what they already are change nothing: the proxy's pairs stand, so it is not
//   taken into the tree of moving proxies (whose pairs every step searches again).
// - A static proxy that has settled in the tree of still proxies is moved within it and its
//   pairs are looked up there and then: a level laid out moves a thousand road tiles once, and
//   through the moving tree each would be searched against all the others, twice removed and
//   inserted again.
// - FindPairs looks up the pairs of a proxy that did not move but may now have new ones (a
//   parked collider enabled again).
// The role of an object is read from its user index 2, as the pair filter does.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine::detail {

class Broadphase final : public btDbvtBroadphase {
public:
    /// `isStatic` tells from a proxy's object whether it is static.
    explicit Broadphase(bool (*isStatic)(const btCollisionObject&));

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    /// Adds the pairs the filter lets through between `proxy` and every proxy it overlaps.
    void FindPairs(btBroadphaseProxy& proxy);

private:
    bool (*_isStatic)(const btCollisionObject&);
    btNodeStack _stack; // reused by every lookup
};

} // namespace engine::detail

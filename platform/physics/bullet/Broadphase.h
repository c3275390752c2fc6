// Broadphase: Bullet's two-tree broadphase, with the moves a level start makes kept cheap.
//
// Bullet keeps proxies that moved lately in one tree and settled ones in another; each pass
// looks for the pairs of the moving tree against both. A level laid out moves a thousand road
// tiles once, and through the moving tree each was searched against all the others and later
// removed and inserted twice. Here:
// - bounds set to what they already are change nothing: the proxy's pairs stand;
// - a static proxy that has settled is moved within the settled tree. Its new pairs are with
//   moving proxies (which the next pass searches anyway) or with settled ones that are not
//   static (statics never pair with statics), so before that pass the few settled non-static
//   proxies look up their pairs;
// - Revived is for a proxy whose filter let nothing through and now lets pairs through again
//   (a parked collider enabled where it stood): a static one is looked up for as above, another
//   goes into the moving tree.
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
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    /// `proxy` may pair again where it stands; its pairs are found by the next pass.
    void Revived(btBroadphaseProxy& proxy);

private:
    /// Adds the pairs the filter lets through between `proxy` and every proxy it overlaps.
    void FindPairs(btDbvtProxy& proxy);

    bool (*_isStatic)(const btCollisionObject&);
    btNodeStack _stack;        // reused by every look-up
    bool _lookUpStill = false; // the settled non-static proxies look up their pairs first
};

} // namespace engine::detail

// Broadphase: Bullet's two-tree broadphase, with the moves a level start makes kept cheap.
//
// Bullet keeps proxies that moved lately in one tree and settled ones in another; each pass
// looks for the pairs of the moving tree against both. A level laid out moves a thousand road
// tiles once, and through the moving tree each was searched against all the others and later
// removed and inserted twice. Here:
// - bounds set to what they already are change nothing: the proxy's pairs stand;
// - a static proxy that has settled is moved within the settled tree. Its new pairs are with
//   moving proxies (which the pass searches anyway) or with settled ones that are not static
//   (statics never pair with statics), so after that pass either the moved statics or the
//   settled non-static proxies, whichever are fewer, look up their pairs in the settled tree
//   (those the pass has just settled among them; a switched-off one met is marked to look when
//   switched on);
// - Revived is for a proxy whose filter let nothing through and now lets pairs through again
//   (a parked collider enabled): one that moved is searched as any moved proxy; one that stood
//   still in the settled tree kept its pairs, and only one that a search met meanwhile (marked
//   by the pair filter) looks up its pairs there after the pass. A pooled level laid out where
//   it lay so costs a few searches, not four tree updates per tile (out of the settled tree,
//   into the moving one, and back two passes later). The look-ups go in spatial order, so each
//   walks branches the last one brought into the cache.
// The role of an object is read from its user index 2, as the pair filter does.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

namespace engine::detail {

/// Morton order of a point within a box of size `extent` (`offset` from its low corner), 10
/// bits an axis: neighbours in space get nearby keys.
[[nodiscard]] std::uint32_t MortonKey(const btVector3& offset, const btVector3& extent);

/// Bullet's hashed pair cache. Taking a proxy out of the world walks every pair twice (to clean,
/// then to remove, those it is in); one whose object the pair filter never let into a pair is in
/// none and skips both walks (the parts of a level's enemies, destroyed at every load, are nearly
/// all in none).
class PairCache final : public btHashedOverlappingPairCache {
public:
    /// `wasPaired` tells whether the filter ever let an object into a pair.
    explicit PairCache(bool (*wasPaired)(const btCollisionObject&));

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                btDispatcher* dispatcher) override;
    /// Walks over every pair made so far to take a proxy out (for tests).
    [[nodiscard]] std::uint64_t Walks() const { return _walks; }
    /// The pairs of the object whose user index is `slot` (a collider record) now.
    [[nodiscard]] int PairsOf(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < _pairsOf.size()
                   ? _pairsOf[static_cast<std::size_t>(slot)]
                   : 0;
    }
    /// Room to count the pairs of this many collider records.
    void Reserve(std::size_t slots) {
        if (_pairsOf.size() < slots) _pairsOf.resize(slots, 0);
    }
    /// Called with an object the moment it enters a pair.
    void SetOnPaired(void (*onPaired)(void* context, btCollisionObject&), void* context) {
        _onPaired = onPaired;
        _onPairedContext = context;
    }

private:
    [[nodiscard]] bool WasPaired(const btBroadphaseProxy& proxy) const;
    void Count(const btBroadphaseProxy& proxy, int delta);

    bool (*_wasPaired)(const btCollisionObject&);
    std::uint64_t _walks = 0;
    std::vector<int> _pairsOf; // by collider record
    void (*_onPaired)(void*, btCollisionObject&) = nullptr;
    void* _onPairedContext = nullptr;
};

class Broadphase final : public btDbvtBroadphase {
public:
    /// `isStatic` tells from a proxy's object whether it is static; `missed` marks the object of
    /// a switched-off proxy (filter group 0) that may have missed a pair. `pairs` outlives this.
    Broadphase(bool (*isStatic)(const btCollisionObject&), void (*missed)(btCollisionObject&),
               PairCache& pairs);

    /// A static proxy is made with the bounds the world's update gives its object (its shape's box
    /// widened by the contact threshold), so the update that follows its addition finds it in place.
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    /// `proxy` may pair again; its pairs are found by the next pass. One that stands where it
    /// stood when switched off kept its pairs: `missedPairs` says whether it may lack any.
    void Revived(btBroadphaseProxy& proxy, bool missedPairs);
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    /// Room for `proxies` in the lists a pass fills, so a pass allocates nothing.
    void Reserve(std::size_t proxies);
    /// Proxies in the moving tree (for tests: a tile enabled where it stood adds none).
    [[nodiscard]] int MovingCount() const { return m_sets[0].m_leaves; }

private:
    /// Adds the pairs the filter lets through between `proxy` and every settled proxy it overlaps.
    void FindPairs(btDbvtProxy& proxy);

    struct LookUp {
        std::uint32_t key;
        btDbvtProxy* proxy;
    };
    static constexpr std::size_t kSortLookUpsAbove = 64;

    bool (*_isStatic)(const btCollisionObject&);
    void (*_missed)(btCollisionObject&);
    btNodeStack _stack;                    // reused by every look-up
    std::vector<btDbvtProxy*> _revived;    // switched on in the settled tree, to look up
    std::vector<btDbvtProxy*> _stillMoved; // statics moved within the settled tree
    std::vector<LookUp> _lookUps;
    bool _lookUpStill = false; // the settled non-static proxies look up their pairs first
};

} // namespace engine::detail

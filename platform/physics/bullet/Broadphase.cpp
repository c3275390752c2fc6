#include "platform/physics/bullet/Broadphase.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h> // gContactBreakingThreshold

#include <algorithm>

namespace engine::detail {
namespace {

struct PairAdder final : btDbvt::ICollide {
    PairAdder(btDbvtProxy* proxy, btOverlappingPairCache* pairs)
        : self(proxy)
        , cache(pairs) {}
    btDbvtProxy* self;
    btOverlappingPairCache* cache;
    int added = 0;
    using btDbvt::ICollide::Process;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other == self) return;
        // Lower id first, as the broadphase's own passes add them.
        if (self->m_uniqueId < other->m_uniqueId)
            cache->addOverlappingPair(self, other);
        else
            cache->addOverlappingPair(other, self);
        ++added;
    }
};

} // namespace

std::uint32_t MortonKey(const btVector3& offset, const btVector3& extent) {
    auto spread = [](btScalar v, btScalar range) {
        const btScalar t = range > 0 ? v / range : 0;
        auto q = static_cast<std::uint32_t>(std::clamp(t, btScalar(0), btScalar(1)) * 1023.0f);
        q = (q | (q << 16)) & 0x030000FFu;
        q = (q | (q << 8)) & 0x0300F00Fu;
        q = (q | (q << 4)) & 0x030C30C3u;
        q = (q | (q << 2)) & 0x09249249u;
        return q;
    };
    return spread(offset.x(), extent.x()) | (spread(offset.y(), extent.y()) << 1) |
           (spread(offset.z(), extent.z()) << 2);
}

PairCache::PairCache(bool (*wasPaired)(const btCollisionObject&))
    : _wasPaired(wasPaired) {}

bool PairCache::WasPaired(const btBroadphaseProxy& proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return !object || _wasPaired(*object);
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!WasPaired(*proxy)) return;
    ++_walks;
    btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
}

void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    if (!WasPaired(*proxy)) return;
    ++_walks;
    btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
}

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() > before) {
        Count(*proxy0, 1);
        Count(*proxy1, 1);
    }
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                       btDispatcher* dispatcher) {
    const int before = getNumOverlappingPairs();
    void* data = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    if (getNumOverlappingPairs() < before) {
        Count(*proxy0, -1);
        Count(*proxy1, -1);
    }
    return data;
}

void PairCache::Count(const btBroadphaseProxy& proxy, int delta) {
    auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
    const int slot = object ? object->getUserIndex() : -1;
    if (slot < 0) return;
    const auto index = static_cast<std::size_t>(slot);
    if (index >= _pairsOf.size()) _pairsOf.resize(std::max(index + 1, 2 * _pairsOf.size()), 0);
    _pairsOf[index] += delta;
    if (delta > 0 && _onPaired) _onPaired(_onPairedContext, *object);
}

Broadphase::Broadphase(bool (*isStatic)(const btCollisionObject&), void (*missed)(btCollisionObject&),
                       PairCache& pairs)
    : btDbvtBroadphase(&pairs)
    , _isStatic(isStatic)
    , _missed(missed) {}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (!object || !_isStatic(*object))
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    // A static one gets its bounds updated right after it is added (by updateSingleAabb, which
    // widens them so): widened now, it is not moved in the tree again (a level's enemy parts,
    // made at every load).
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    return btDbvtBroadphase::createProxy(aabbMin - margin, aabbMax + margin, shapeType, userPtr,
                                         collisionFilterGroup, collisionFilterMask, dispatcher);
}

void Broadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (proxy->m_aabbMin == aabbMin && proxy->m_aabbMax == aabbMax) return;
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (proxy->stage != STAGECOUNT || !object || !_isStatic(*object)) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    m_sets[1].update(proxy->leaf, volume);
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    m_needcleanup = true; // the pairs it left behind go in the broadphase's own clean-up
    _lookUpStill = true;
    _stillMoved.push_back(proxy);
}

void Broadphase::Reserve(std::size_t proxies) {
    _revived.reserve(proxies);
    _stillMoved.reserve(proxies);
    _lookUps.reserve(proxies);
}

void Broadphase::Revived(btBroadphaseProxy& absproxy, bool missedPairs) {
    auto& proxy = static_cast<btDbvtProxy&>(absproxy);
    if (missedPairs && proxy.stage == STAGECOUNT) _revived.push_back(&proxy);
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    // Only between a query's sync and the next pass is the list not empty.
    if (!_revived.empty()) std::erase(_revived, static_cast<btDbvtProxy*>(proxy));
    if (!_stillMoved.empty()) std::erase(_stillMoved, static_cast<btDbvtProxy*>(proxy));
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // The pass pairs the moving tree with both; what is settled after it (those it settles
    // included) looks up its pairs in the settled tree.
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    _lookUps.clear();
    bool everyNonStatic = false;
    if (_lookUpStill) {
        // The statics moved within the settled tree, or every settled non-static proxy, whichever
        // are fewer (a level laid out moves a thousand road tiles under a few hundred pickups).
        _lookUpStill = false;
        for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p; p = p->links[1]) {
            const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (object && !_isStatic(*object)) _lookUps.push_back({0, p});
        }
        everyNonStatic = _lookUps.size() <= _stillMoved.size();
        if (!everyNonStatic) {
            _lookUps.clear();
            for (btDbvtProxy* p : _stillMoved)
                if (p->stage == STAGECOUNT) _lookUps.push_back({0, p});
        }
    }
    _stillMoved.clear();
    for (btDbvtProxy* p : _revived) {
        // One that moved since is in the moving tree.
        const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (p->stage == STAGECOUNT && object && !(everyNonStatic && !_isStatic(*object)))
            _lookUps.push_back({0, p});
    }
    // A switched-off proxy (parked again, or one the pass skips) looks when switched on again.
    std::erase_if(_lookUps, [this](const LookUp& l) {
        if (l.proxy->m_collisionFilterGroup != 0) return false;
        _missed(*static_cast<btCollisionObject*>(l.proxy->m_clientObject));
        return true;
    });
    _revived.clear();
    if (_lookUps.size() >= kSortLookUpsAbove) {
        // Neighbours one after another walk the same branches of the trees, still in the cache.
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (const LookUp& l : _lookUps) {
            lo.setMin(l.proxy->m_aabbMin);
            hi.setMax(l.proxy->m_aabbMin);
        }
        for (LookUp& l : _lookUps)
            l.key = MortonKey(l.proxy->m_aabbMin - lo, hi - lo);
        std::sort(_lookUps.begin(), _lookUps.end(),
                  [](const LookUp& a, const LookUp& b) { return a.key < b.key; });
    }
    for (const LookUp& l : _lookUps)
        FindPairs(*l.proxy);
}

void Broadphase::FindPairs(btDbvtProxy& proxy) {
    PairAdder adder{&proxy, m_paircache};
    m_sets[1].collideTVNoStackAlloc(m_sets[1].m_root, proxy.leaf->volume, _stack, adder);
    m_newpairs += adder.added;
}

} // namespace engine::detail

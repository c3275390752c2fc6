#include "platform/physics/bullet/Broadphase.h"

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

Broadphase::Broadphase(bool (*isStatic)(const btCollisionObject&))
    : _isStatic(isStatic) {}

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
}

void Broadphase::Revived(btBroadphaseProxy& absproxy) {
    auto& proxy = static_cast<btDbvtProxy&>(absproxy);
    const auto* object = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object && _isStatic(*object)) {
        _lookUpStill = true;
    } else if (proxy.stage == STAGECOUNT) {
        // Into the moving tree, whose pairs the next pass searches; the settled ones that do
        // not move are few.
        const btVector3 aabbMin = proxy.m_aabbMin, aabbMax = proxy.m_aabbMax;
        btDbvtBroadphase::setAabb(&proxy, aabbMin, aabbMax, nullptr);
    }
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (_lookUpStill) {
        _lookUpStill = false;
        for (btDbvtProxy* p = m_stageRoots[STAGECOUNT]; p; p = p->links[1]) {
            const auto* object = static_cast<const btCollisionObject*>(p->m_clientObject);
            if (p->m_collisionFilterGroup != 0 && object && !_isStatic(*object)) FindPairs(*p);
        }
    }
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::FindPairs(btDbvtProxy& proxy) {
    PairAdder adder{&proxy, m_paircache};
    for (btDbvt& set : m_sets)
        set.collideTVNoStackAlloc(set.m_root, proxy.leaf->volume, _stack, adder);
    m_newpairs += adder.added;
}

} // namespace engine::detail

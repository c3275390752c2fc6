// PhysicsBackend, membership and sync: records of colliders and bodies, and keeping Bullet
// in step with them. The step is in PhysicsBackendStep.cpp, queries in PhysicsBackendQueries.cpp.
#include "platform/physics/bullet/PhysicsBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneWalk.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/bullet/Broadphase.h"

namespace engine::detail {
namespace {

// Applied to linear and angular speed alike in RebuildBody. Bullet lets a body fall asleep only
// after both have stayed under their thresholds for a while.
constexpr float kSleepThreshold = 0.05f;

// Carries no scale, because a Bullet transform is rigid. Scale goes into the shapes instead, which
// is why Refresh passes LossyScale to the build.
[[nodiscard]] btTransform BodyPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

// Distance is compared squared, so a shift of 0.00002 gives 4e-10 against a limit of 1e-10 and
// counts as a move. A quaternion and its negative are the same rotation, so the sign of the dot
// product is dropped before it is compared with 1.
[[nodiscard]] bool NearlySame(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1) < eps;
}

// Pairs that could never yield a message or a response are never created: parts of one body,
// static against static, kinematic against kinematic or static unless a trigger is involved.
class PairFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both layers must accept each other. A parked collider has group 0, so a pair with one
        // fails here whatever the masks say.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            // The refusal may only be due to parking, so it is noted on the parked object.
            // PlaceUnparked reads the mark to decide whether the collider has pairs to look up
            // when it comes back.
            if (p0->m_collisionFilterGroup == 0)
                MarkMissedPair(*static_cast<btCollisionObject*>(p0->m_clientObject));
            if (p1->m_collisionFilterGroup == 0)
                MarkMissedPair(*static_cast<btCollisionObject*>(p1->m_clientObject));
            return false;
        }
        auto* a = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(p1->m_clientObject);
        const int bodyA = a->getUserIndex3(), bodyB = b->getUserIndex3();
        // User index 3 is the body's slot plus one, and 0 when there is no body. Testing for more
        // than zero keeps two bodiless colliders from being taken for parts of one body. A trigger
        // on a dynamic body has its own object but the same index, so it never pairs with that
        // body.
        if (bodyA > 0 && bodyA == bodyB) return false;
        const int ra = a->getUserIndex2(), rb = b->getUserIndex2();
        const int ma = ra & kRoleMotion, mb = rb & kRoleMotion;
        // Two kinematic objects pass only if one is a trigger. A static trigger against a
        // kinematic object passes, while a static trigger against plain static geometry does not,
        // since neither of them moves.
        const bool pass = ma == kRoleDynamic || mb == kRoleDynamic ||
                          (((ra | rb) & kRoleTrigger) && (ma != kRoleStatic || mb != kRoleStatic));
        // The bit tells the pair cache that an object may have pairs, so it has to be on both
        // objects before the cache takes the pair. AttachOwn writes the plain role, so a new
        // object starts without it.
        if (pass && !((ra & rb) & kPaired)) { // the pair cache makes or keeps the pair
            a->setUserIndex2(ra | kPaired);
            b->setUserIndex2(rb | kPaired);
        }
        return pass;
    }
};

// A parked collider (filter group 0) keeps the pairs it had, so parking costs no search of the
// pair cache; they are skipped here until it is enabled again or Bullet drops them.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return !Parked(a) && !Parked(b) && btCollisionDispatcher::needsCollision(a, b);
    }
    bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
        return !Parked(a) && !Parked(b) && btCollisionDispatcher::needsResponse(a, b);
    }

private:
    static bool Parked(const btCollisionObject* o) {
        // An object with no proxy is not in the broadphase at all and does not count as parked.
        // Only a zero group marks parking.
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        return proxy && proxy->m_collisionFilterGroup == 0;
    }
};

// Whether `o` is in the broadphase with the bounds the world's update would give it now (the
// shape's box widened by the contact threshold): a tile laid out where it lay moves nothing.
[[nodiscard]] bool InPlace(const btCollisionObject& o) {
    // The comparison is exact on purpose: the same shape at the same pose yields the same floats,
    // and any difference sends the object down the ordinary update path. An object not yet added
    // has no proxy and so is never in place.
    const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
    if (!proxy) return false;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= margin;
    hi += margin;
    auto same = [](const btVector3& a, const btVector3& b) {
        return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
    };
    return same(proxy->m_aabbMin, lo) && same(proxy->m_aabbMax, hi);
}

// Handed to Spread where objects whose bounds already match need nothing done.
void StaysPut(btCollisionObject&) {}

// Bullet's world with its bounds pass over every awake object (a third of a runner step when it
// was every object) replaced by the backend's over what moved.
//
// Bullet also walks every object of the world several times a step (the kinematic states, the
// activation, the islands), and every walk leaves a sleeping static or kinematic object in no
// pair as it was. Such an idle object is hidden: left out of the two lists Bullet walks. It is
// shown again (at the lists' end) the moment it enters a pair or is woken by the backend (moved,
// enabled); the dynamic bodies, never hidden, keep their order among themselves, which is all
// the islands depend on. The whole lists come back before Bullet adds or removes an object, so
// the world's own order, which the bounds pass follows, is never touched. A long level's far
// tiles so cost a step nothing.
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    StepWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config, PhysicsBackend& backend, const PairCache& pairs)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config)
        , _backend(backend)
        , _pairs(pairs) {}
    // Bullet's own clean-up walks the lists: every object in them.
    ~StepWorld() override { Restore(); }
    StepWorld(const StepWorld&) = delete;
    StepWorld& operator=(const StepWorld&) = delete;
    void updateAabbs() override { _backend.UpdateStepAabbs(); }

    int stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) override {
        Compact();
        const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
        HideIdle();
        return steps;
    }
    void addCollisionObject(btCollisionObject* object, int group, int mask) override {
        Restore();
        btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    }
    void removeCollisionObject(btCollisionObject* object) override {
        Restore();
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void addRigidBody(btRigidBody* body) override {
        Restore();
        btDiscreteDynamicsWorld::addRigidBody(body);
        NoteAdded(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        Restore();
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        NoteAdded(body);
    }
    // Bullet's own searches the list of moving bodies from its start for every body it removes,
    // so a level start's clean-up grew with the square of the level. The same removal (the last
    // body takes the removed one's place) from the place each body keeps of itself.
    void removeRigidBody(btRigidBody* body) override {
        Restore();
        btAlignedObjectArray<btRigidBody*>& list = m_nonStaticRigidBodies;
        int at = PlaceOf(*body);
        if (at < 0 || at >= list.size() || list[at] != body) at = list.findLinearSearch(body);
        if (at < list.size()) {
            const int last = list.size() - 1;
            list.swap(at, last);
            list.pop_back();
            if (at < last) SetPlace(*list[at], at);
        }
        SetPlace(*body, -1);
        // The collision world's part, as Bullet's own does: the dynamics world's would come back here.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        btCollisionWorld::removeCollisionObject(body);
    }

    /// `object` may change from now on (woken, or in a pair): back in the lists Bullet walks.
    void Show(btCollisionObject& object) {
        const int role = object.getUserIndex2();
        if (!(role & kHidden)) return;
        object.setUserIndex2(role & ~kHidden);
        if (!_compact) return; // the lists hold everything already
        m_collisionObjects.push_back(&object);
        if (btRigidBody* body = btRigidBody::upcast(&object)) m_nonStaticRigidBodies.push_back(body);
    }
    static void ShowPaired(void* world, btCollisionObject& object) {
        static_cast<StepWorld*>(world)->Show(object);
    }

private:
    // A body's place in the whole list of moving bodies rides in its user pointer, which the
    // backend uses for nothing else.
    static int PlaceOf(const btCollisionObject& body) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(body.getUserPointer())) - 1;
    }
    static void SetPlace(btCollisionObject& body, int at) {
        body.setUserPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(at) + 1));
    }
    void NoteAdded(btRigidBody* body) {
        const int last = m_nonStaticRigidBodies.size() - 1;
        if (last >= 0 && m_nonStaticRigidBodies[last] == body) SetPlace(*body, last);
    }
    [[nodiscard]] bool Idle(const btCollisionObject& object) const {
        const int role = object.getUserIndex2();
        return (role & kRoleMotion) != kRoleDynamic && object.getUserIndex() >= 0 &&
               object.getActivationState() == ISLAND_SLEEPING && _pairs.PairsOf(object.getUserIndex()) == 0;
    }
    // The lists without the hidden objects, the whole ones kept aside.
    void Compact() {
        if (_compact) return;
        _allObjects.copyFromArray(m_collisionObjects);
        _allBodies.copyFromArray(m_nonStaticRigidBodies);
        KeepShown(m_collisionObjects);
        KeepShown(m_nonStaticRigidBodies);
        _compact = true;
    }
    void Restore() {
        if (!_compact) return;
        m_collisionObjects.copyFromArray(_allObjects);
        m_nonStaticRigidBodies.copyFromArray(_allBodies);
        _compact = false;
    }
    void HideIdle() {
        if (!_compact) return;
        for (int i = 0; i < m_collisionObjects.size(); ++i)
            if (btCollisionObject* o = m_collisionObjects[i]; Idle(*o))
                o->setUserIndex2(o->getUserIndex2() | kHidden);
        KeepShown(m_collisionObjects);
        KeepShown(m_nonStaticRigidBodies);
    }
    template <class T>
    static void KeepShown(btAlignedObjectArray<T*>& list) {
        int kept = 0;
        for (int i = 0; i < list.size(); ++i)
            if (!(list[i]->getUserIndex2() & kHidden)) list[kept++] = list[i];
        list.resize(kept);
    }

    PhysicsBackend& _backend;
    const PairCache& _pairs;
    btAlignedObjectArray<btCollisionObject*> _allObjects;
    btAlignedObjectArray<btRigidBody*> _allBodies;
    bool _compact = false; // Bullet's lists hold the shown objects alone
};

[[nodiscard]] std::string ObjectName(const Collider& c) {
    return "\"" + c.GetGameObject().Name() + "\"";
}

// Removes every equal entry and keeps the order of the rest. A value that is not in the list
// changes nothing.
template <class T, class A>
void EraseValue(std::vector<T, A>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

} // namespace

// ---------------------------------------------------------------- construction

PhysicsBackend::PhysicsBackend(Runtime& runtime)
    : _runtime(runtime) {
    // Bullet's pools are written through when made, so each of their pages costs the start a
    // fault: 4,096 contact manifolds and algorithms by default (4.4 MB, about 2 ms). The game's
    // scenes hold at most about 150 at once; beyond the pools Bullet allocates as needed.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dispatcher = std::make_unique<Dispatcher>(_config.get());
    _pairCache = std::make_unique<PairCache>(
        [](const btCollisionObject& o) { return (o.getUserIndex2() & kPaired) != 0; });
    _broadphase = std::make_unique<Broadphase>(
        [](const btCollisionObject& o) { return (o.getUserIndex2() & kRoleMotion) == kRoleStatic; },
        MarkMissedPair, *_pairCache);
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world = std::make_unique<StepWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                             _config.get(), *this, *_pairCache);
    _pairCache->SetOnPaired(&StepWorld::ShowPaired, world.get());
    _world = std::move(world);
    _world->setGravity(ToBt(_gravity));
    _filter = std::make_unique<PairFilter>();
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    // Pairs of moved proxies are found in one tree-against-tree pass a step, not by a query per
    // proxy as each moves (a level start moves a thousand).
    _broadphase->m_deferedcollide = true;
    _emptyShape = std::make_unique<btEmptyShape>();
    _matrix.fill(0xFFFFFFFFu);
}

PhysicsBackend::~PhysicsBackend() {
    _colliders.ForEachLive([&](std::uint32_t, ColliderRecord& r) {
        if (r.state == ColliderRecord::State::Own && r.object) RemoveFromWorld(*r.object);
        if (r.collider) {
            r.collider->_backend = nullptr;
            r.collider->_slot = -1;
            r.collider->_parked = false;
        }
    });
    _bodies.ForEachLive([&](std::uint32_t, BodyRecord& r) {
        if (r.rigid && r.inWorld) RemoveFromWorld(*r.rigid);
        if (r.body) {
            if (r.rigid) {
                r.body->_velocity = FromBt(r.rigid->getLinearVelocity());
                r.body->_angularVelocity = FromBt(r.rigid->getAngularVelocity());
            }
            r.body->_backend = nullptr;
            r.body->_slot = -1;
            r.body->_parked = false;
        }
    });
    _colliders.Clear();
    _bodies.Clear();
    _links.Clear();
    _retired.clear();
    _shapeCache.clear();
    _pairCache->SetOnPaired(nullptr, nullptr);
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _pairCache.reset();
    _dispatcher.reset();
    _config.reset();
}

void PhysicsBackend::AdoptExisting() {
    ForEachInScene(_runtime, [&](GameObject& go) {
        if (!go.ActiveInHierarchy()) return false;
        go.ForEachComponent([&](Component& c) {
            // Components that have not awoken are passed over. One that already has a backend is
            // left alone below, so calling this again adds nothing twice.
            if (!c.IsActiveAndEnabled() || !c.HasAwoken()) return;
            if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
                if (!body->_backend) AddBody(*body);
            } else if (auto* col = dynamic_cast<Collider*>(&c)) {
                if (!col->_backend) AddCollider(*col);
            }
        });
        return true;
    });
}

// ---------------------------------------------------------------- membership

bool PhysicsBackend::Validate() const {
    // Checks that links agree in both directions: component to record, record to object link,
    // collider to body and back. Because ok stands first in each condition, the pointer reads
    // after it stop once a check has failed.
    if (!_colliders.Validate() || !_bodies.Validate() || !_links.Validate()) return false;
    bool ok = true;
    for (std::uint32_t slot = 0; slot < _colliders.SlotCount(); ++slot) {
        if (!_colliders.IsLive(slot)) continue;
        const ColliderRecord& r = _colliders[slot];
        ok = ok && r.collider && r.collider->_backend == this && r.collider->_slot == static_cast<int>(slot);
        ok = ok && _links.IsLive(r.link) && FindLink(r.collider->GetTransform()) == r.link;
        // The block assigns ok afresh instead of combining it, so it may run only while ok is
        // still true. Otherwise a successful search would hide an earlier failure.
        if (ok) {
            const auto& onObject = _links[r.link].colliders;
            ok = std::find(onObject.begin(), onObject.end(), static_cast<int>(slot)) != onObject.end();
        }
        if (r.body >= 0) {
            ok = ok && _bodies.IsLive(r.body);
            if (ok) {
                const auto& attached = _bodies[r.body].attached;
                ok = std::find(attached.begin(), attached.end(), static_cast<int>(slot)) != attached.end();
            }
        }
    }
    for (std::uint32_t slot = 0; slot < _bodies.SlotCount(); ++slot) {
        if (!_bodies.IsLive(slot)) continue;
        const BodyRecord& r = _bodies[slot];
        ok = ok && r.body && r.body->_backend == this && r.body->_slot == static_cast<int>(slot);
        ok = ok && _links.IsLive(r.link) && FindLink(r.body->GetTransform()) == r.link &&
             _links[r.link].body == static_cast<int>(slot);
        for (int c : r.attached)
            ok = ok && _colliders.IsLive(c) && _colliders[c].body == static_cast<int>(slot);
    }
    return ok;
}

std::size_t PhysicsBackend::MovingProxies() const {
    return static_cast<std::size_t>(_broadphase->MovingCount());
}

std::uint64_t PhysicsBackend::PairListWalks() const {
    return _pairCache->Walks();
}

std::size_t PhysicsBackend::SteppedObjects() const {
    return static_cast<std::size_t>(_world->getNumCollisionObjects());
}

// The flag keeps a slot in the list at most once however many changes arrive before the sync.
// SyncRecords clears it just before handling the slot, so a change made during the refresh can
// queue it again.
void PhysicsBackend::QueueCollider(int slot) {
    ColliderRecord& r = _colliders[slot];
    if (r.queued) return;
    r.queued = true;
    _queuedColliders.push_back(slot);
}

void PhysicsBackend::QueueBody(int slot) {
    BodyRecord& r = _bodies[slot];
    if (r.queued) return;
    r.queued = true;
    _queuedBodies.push_back(slot);
}

namespace {
// Room doubles, so records made one at a time cost a few reservations in all.
std::size_t NextRoom(std::size_t room, std::size_t needed) {
    // From no room, 1 needed gives 64. From 64, 65 needed gives 128, while 200 needed gives 200.
    return std::max({needed, 2 * room, std::size_t{64}});
}
} // namespace

void PhysicsBackend::MakeColliderRoom() {
    const std::size_t needed = _colliders.SlotCount();
    if (needed <= _colliderRoom) return;
    const std::size_t room = NextRoom(_colliderRoom, needed);
    _colliderRoom = room;
    _queuedColliders.reserve(room);
    // A collider may be woken twice in one sync (refreshed, then attached again).
    _wokenStatics.reserve(2 * room);
    _pendingAdds.reserve(room);
    _pendingAabbs.reserve(2 * room);
    _unparked.reserve(room);
    _placements.reserve(room);
    _retired.reserve(room);
    _erasedSlots.reserve(room);
    if (_pairsToErase.size() < room) _pairsToErase.resize(room, 0);
    _broadphase->Reserve(room);
    _pairCache->Reserve(room);
    ReserveStepAabbs();
}

// The step's bounds pass lists what all three of its sources can hold at once.
void PhysicsBackend::ReserveStepAabbs() {
    // Works from capacities, so it has to run after the source lists have grown. Both room
    // functions call it last for that reason.
    _stepAabbs.reserve(_pendingAabbs.capacity() + _pendingBodyAabbs.capacity() + _dynamicBodies.capacity());
}

void PhysicsBackend::MakeBodyRoom() {
    const std::size_t needed = _bodies.SlotCount();
    if (needed <= _bodyRoom) return;
    const std::size_t room = NextRoom(_bodyRoom, needed);
    _bodyRoom = room;
    _queuedBodies.reserve(room);
    _dynamicBodies.reserve(room);
    _pendingBodyAabbs.reserve(2 * room);
    ReserveStepAabbs();
}

// Makes only the record and its links. The shape and Bullet object come from Refresh at the next
// sync, so several changes before then cost one build.
void PhysicsBackend::AddCollider(Collider& collider) {
    const auto slot = static_cast<int>(_colliders.Allocate());
    MakeColliderRoom();
    ColliderRecord& r = _colliders[slot];
    r.collider = &collider;
    r.controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    r.state = ColliderRecord::State::Detached;
    r.body = -1;
    r.child = -1;
    r.parked = false;
    r.link = LinkOf(collider.GetTransform());
    _links[r.link].colliders.push_back(slot);
    collider._backend = this;
    collider._slot = slot;
    // TransformChanged turns tracking off for objects that have no link, so it must be turned on
    // again here or later moves would go unseen.
    collider.GetTransform().SetChangeTracking(true);
    QueueCollider(slot);
}

void PhysicsBackend::RemoveCollider(Collider& collider) {
    const int slot = collider._slot;
    // A collider that belongs to another backend, or was already removed, has nothing here to
    // undo.
    if (collider._backend != this || slot < 0) return;
    ErasePairsOf(slot);
    // Must come before the body index is cleared: for a child, Detach uses that index to queue the
    // body for a rebuild without it.
    Detach(slot);
    ColliderRecord& r = _colliders[slot];
    if (r.body >= 0) EraseValue(_bodies[r.body].attached, slot);
    // A child's shape may still sit in its body's compound, which holds a raw pointer, until
    // RebuildBody replaces that compound. Retiring keeps the shape alive until the end of the next
    // sync.
    Retire(r.shape);
    if (r.parked) --_parkedCount;
    r.parked = false;
    collider._parked = false;
    if (r.link >= 0) {
        EraseValue(_links[r.link].colliders, slot);
        ReleaseLink(r.link);
    }
    r.link = -1;
    r.collider = nullptr;
    r.body = -1;
    _colliders.Free(static_cast<std::uint32_t>(slot));
    collider._backend = nullptr;
    collider._slot = -1;
}

// Parking keeps the Bullet object, its proxy and its pairs, so enabling the collider again needs
// no rebuild. That works only for an own object already in the broadphase. A child of a dynamic
// body, or an object still waiting to be added, is removed instead.
void PhysicsBackend::ParkCollider(Collider& collider) {
    const int slot = collider._slot;
    if (collider._backend != this || slot < 0) return;
    ColliderRecord& r = _colliders[slot];
    btBroadphaseProxy* proxy =
        r.state == ColliderRecord::State::Own && r.object ? r.object->getBroadphaseHandle() : nullptr;
    if (!proxy) {
        RemoveCollider(collider);
        return;
    }
    ErasePairsOf(slot);
    // No filter passes a zero group and mask: no new pair or query meets it until enabled, and
    // the dispatcher skips the pairs it had.
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    // UpdateStepAabbs leaves sleeping objects out, so a parked collider costs the step no bounds
    // update.
    r.object->setActivationState(ISLAND_SLEEPING);
    r.parked = true;
    collider._parked = true;
    ++_parkedCount;
}

void PhysicsBackend::UnparkCollider(Collider& collider) {
    const int slot = collider._slot;
    if (collider._backend != this || slot < 0) return;
    ColliderRecord& r = _colliders[slot];
    if (r.parked) --_parkedCount;
    r.parked = false;
    collider._parked = false;
    if (btBroadphaseProxy* proxy = r.object ? r.object->getBroadphaseHandle() : nullptr) {
        // The saved layer and mask restore the filter as it was; layer 3 gives group 8. If the
        // layer or the collision matrix changed while it was parked, the refresh queued below
        // finds the difference and rebuilds the object.
        proxy->m_collisionFilterGroup = static_cast<int>(1u << static_cast<unsigned>(r.layer));
        proxy->m_collisionFilterMask = r.mask;
        _unparked.emplace_back(slot, _colliders.Generation(slot));
    }
    collider.GetTransform().SetChangeTracking(true);
    // SyncRecords drops queued entries of parked colliders without refreshing them, so every
    // change made meanwhile has to be picked up now.
    QueueCollider(slot); // the refresh takes in what changed while it was parked
}

void PhysicsBackend::PlaceUnparked() {
    // Those that move are searched by the next broadphase pass; those that stay look up their
    // pairs only when a search met them while they were parked.
    auto revived = [&](btCollisionObject& object) {
        // Read and cleared together, so the mark tells only of pairs refused during this one spell
        // of parking.
        const bool missed = object.getUserIndex2() & kMissedPair;
        object.setUserIndex2(object.getUserIndex2() & ~kMissedPair);
        _broadphase->Revived(*object.getBroadphaseHandle(), missed);
    };
    Spread(
        _unparked,
        [&](btCollisionObject& object) {
            _world->updateSingleAabb(&object);
            revived(object);
        },
        revived);
    _unparked.clear();
}

void PhysicsBackend::ColliderChanged(const Collider& collider) {
    if (collider._backend == this && collider._slot >= 0) QueueCollider(collider._slot);
}

// Builds no rigid body yet. The colliders below are queued too, and the sync refreshes them before
// it rebuilds bodies, so by then the attached list holds those that found this body.
void PhysicsBackend::AddBody(Rigidbody& body) {
    const auto slot = static_cast<int>(_bodies.Allocate());
    MakeBodyRoom();
    BodyRecord& r = _bodies[slot];
    r.body = &body;
    r.attached.clear();
    r.children.clear();
    r.inWorld = false;
    r.parked = false;
    r.rescan = false;
    r.writtenBack = false;
    r.link = LinkOf(body.GetTransform());
    _links[r.link].body = slot;
    body._backend = this;
    body._slot = slot;
    body._parked = false;
    body.GetTransform().SetChangeTracking(true);
    QueueBody(slot);
    QueueCollidersBelow(body);
}

void PhysicsBackend::QueueCollidersBelow(Rigidbody& body) {
    // Colliders already in the world below the body now move with it.
    _scratchColliders.clear();
    body.GetGameObject().GetComponentsInChildren(_scratchColliders);
    // Colliders under a nested body are queued as well, but FindBody stops at the nearest body, so
    // their membership does not change. Those with no record here are passed over.
    for (Collider* c : _scratchColliders)
        if (c->_backend == this && c->_slot >= 0) QueueCollider(c->_slot);
}

void PhysicsBackend::ParkBody(Rigidbody& body) {
    const int slot = body._slot;
    if (body._backend != this || slot < 0) return;
    BodyRecord& r = _bodies[slot];
    // A body with a Bullet rigid body is taken out entirely. Only one without, such as a kinematic
    // body, is parked, because for it parking is little more than a flag.
    if (r.rigid) {
        RemoveBody(body);
        return;
    }
    r.parked = true;
    body._parked = true;
    ++_parkedBodies;
    // Those still enabled become static at the sync (FindBody passes a parked body); those
    // parked with it keep their link to it.
    for (int c : r.attached)
        QueueCollider(c);
}

void PhysicsBackend::UnparkBody(Rigidbody& body) {
    const int slot = body._slot;
    if (body._backend != this || slot < 0) return;
    BodyRecord& r = _bodies[slot];
    if (r.parked) --_parkedBodies;
    r.parked = false;
    body._parked = false;
    body.GetTransform().SetChangeTracking(true);
    QueueBody(slot); // takes in a kinematic flag changed meanwhile
    for (int c : r.attached)
        QueueCollider(c);
    // FindBody sets this when it passed the parked body on the way up. Such colliders are no
    // longer in the attached list, so everything below is searched again to bring them back.
    if (r.rescan) {
        r.rescan = false;
        QueueCollidersBelow(body);
    }
}

void PhysicsBackend::RemoveBody(Rigidbody& body) {
    const int slot = body._slot;
    if (body._backend != this || slot < 0) return;
    BodyRecord& r = _bodies[slot];
    for (int c : r.attached) {
        ColliderRecord& cr = _colliders[c];
        // Reset by hand rather than through Detach, which would queue the very body that is being
        // freed. The refresh queued below then finds another body further up or makes the collider
        // static.
        if (cr.state == ColliderRecord::State::Child) {
            cr.state = ColliderRecord::State::Detached;
            cr.child = -1;
        }
        cr.body = -1;
        QueueCollider(c);
    }
    r.attached.clear();
    r.children.clear();
    // Needs the component pointer to hand back the velocities, so it runs before that is cleared.
    // It also has to come before the compound is freed, because the rigid body points at it.
    DropRigid(slot);
    r.compound.reset();
    r.inWorld = false;
    if (r.parked) --_parkedBodies;
    r.parked = false;
    body._parked = false;
    r.body = nullptr;
    if (r.link >= 0) {
        // Cleared only if the link still names this slot, so another body recorded for the same
        // object since then is kept.
        if (_links[r.link].body == slot) _links[r.link].body = -1;
        ReleaseLink(r.link);
    }
    r.link = -1;
    _bodies.Free(static_cast<std::uint32_t>(slot));
    body._backend = nullptr;
    body._slot = -1;
}

// The colliders are queued along with the body because their roles depend on its kinematic flag.
// When a dynamic body turns kinematic, a solid collider stops being a child of the compound and
// gets an object of its own.
void PhysicsBackend::BodyChanged(const Rigidbody& body) {
    if (body._backend != this || body._slot < 0) return;
    QueueBody(body._slot);
    for (int c : _bodies[body._slot].attached)
        QueueCollider(c);
}

// ---------------------------------------------------------------- sync

template <class Fn, class Unmoved>
void PhysicsBackend::Spread(const std::vector<std::pair<int, std::uint32_t>>& slots, Fn&& fn,
                            Unmoved&& unmoved) {
    _placements.clear();
    for (const auto& [slot, generation] : slots) {
        // An entry pairs the slot with its generation, so one left by a collider that has since
        // been removed is not applied to a new collider in the same slot.
        const ColliderRecord* r = _colliders.Find(static_cast<std::uint32_t>(slot), generation);
        if (!r || r->state != ColliderRecord::State::Own || !r->object) continue;
        // All entries are checked before any is placed, so an object listed twice and out of place
        // gets fn twice. Callers must allow for that, as the pending adds do by looking for a
        // broadphase handle.
        if (InPlace(*r->object))
            unmoved(*r->object);
        else
            _placements.push_back({0, r->object.get()});
    }
    if (_placements.size() < kSpreadAbove) {
        for (const Placement& p : _placements)
            fn(*p.object);
        return;
    }
    // The broadphase tree grows a chain when it takes in a row of neighbours one after another
    // (each lands beside the last): a whole level in road order made every insertion walk it.
    // Sorted along a space-filling curve and taken in bit-reversed order, the batch arrives
    // spread out, and the tree stays shallow.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    // The box around all the origins gives MortonKey the range in which to place each one.
    for (const Placement& p : _placements) {
        lo.setMin(p.object->getWorldTransform().getOrigin());
        hi.setMax(p.object->getWorldTransform().getOrigin());
    }
    const btVector3 extent = hi - lo;
    for (Placement& p : _placements)
        p.key = MortonKey(p.object->getWorldTransform().getOrigin() - lo, extent);
    std::sort(_placements.begin(), _placements.end(),
              [](const Placement& a, const Placement& b) { return a.key < b.key; });
    unsigned bits = 0;
    // Finds the smallest power of two that covers the batch: 100 placements need 7 bits, for 128
    // indices.
    while ((std::size_t(1) << bits) < _placements.size())
        ++bits;
    for (std::size_t j = 0; j < (std::size_t(1) << bits); ++j) {
        // Reversing the bits of j visits each index once, far apart in turn: with 3 bits the order
        // is 0, 4, 2, 6, 1, 5, 3, 7. Indices past the end of the batch are skipped.
        std::size_t i = 0;
        for (unsigned b = 0; b < bits; ++b)
            i |= ((j >> b) & 1u) << (bits - 1 - b);
        if (i < _placements.size()) fn(*_placements[i].object);
    }
}

void PhysicsBackend::Sync() {
    SyncRecords();
    FlushAabbs();
}

// Brings the broadphase up to date at once for callers that cannot wait for the step. Clearing the
// lists keeps the step from doing the same work again.
void PhysicsBackend::FlushAabbs() {
    PlaceUnparked();
    Spread(
        _pendingAabbs, [&](btCollisionObject& object) { _world->updateSingleAabb(&object); }, StaysPut);
    _pendingAabbs.clear();
    for (const auto& [slot, generation] : _pendingBodyAabbs) {
        const BodyRecord* r = _bodies.Find(static_cast<std::uint32_t>(slot), generation);
        if (r && r->rigid && r->inWorld) _world->updateSingleAabb(r->rigid.get());
    }
    _pendingBodyAabbs.clear();
}

void PhysicsBackend::UpdateStepAabbs() {
    _stepAabbs.clear();
    for (const auto& [slot, generation] : _pendingAabbs) {
        const ColliderRecord* r = _colliders.Find(static_cast<std::uint32_t>(slot), generation);
        if (r && r->state == ColliderRecord::State::Own && r->object && r->object->getBroadphaseHandle())
            _stepAabbs.push_back(r->object.get());
    }
    for (const auto& [slot, generation] : _pendingBodyAabbs) {
        const BodyRecord* r = _bodies.Find(static_cast<std::uint32_t>(slot), generation);
        if (r && r->rigid && r->inWorld) _stepAabbs.push_back(r->rigid.get());
    }
    // The solver moves dynamic bodies without queuing anything, so all of them are listed. Those
    // asleep are dropped just below.
    for (int slot : _dynamicBodies)
        if (const BodyRecord& r = _bodies[slot]; r.inWorld) _stepAabbs.push_back(r.rigid.get());
    _pendingAabbs.clear();
    _pendingBodyAabbs.clear();
    std::erase_if(_stepAabbs, [](const btCollisionObject* o) { return !o->isActive(); });
    // Sorting by world index makes the order independent of memory addresses and of the order of
    // changes. It also puts repeats of one object side by side, which unique needs.
    std::sort(_stepAabbs.begin(), _stepAabbs.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                  return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    _stepAabbs.erase(std::unique(_stepAabbs.begin(), _stepAabbs.end()), _stepAabbs.end());
    for (btCollisionObject* o : _stepAabbs)
        _world->updateSingleAabb(o);
}

void PhysicsBackend::SyncRecords() {
    // A call made from within a running sync returns at once, since the queues are being worked
    // through.
    if (_syncing) return;
    _syncing = true;
    // The order matters. Moved transforms fill the queues, collider refreshes decide who belongs
    // to which body, body rebuilds gather those children, and new objects enter the world last.
    _runtime.DrainChangedTransforms(_drained);
    for (const Ref<Transform>& ref : _drained)
        if (Transform* t = ref.Get()) TransformChanged(*t);
    _drained.clear();
    // Goes by index and reads the size on each pass, so entries queued during the loop are handled
    // in the same sync and a growing vector does no harm.
    for (std::size_t i = 0; i < _queuedColliders.size(); ++i) {
        const int slot = _queuedColliders[i];
        ColliderRecord& r = _colliders[slot];
        r.queued = false;
        if (r.collider && !r.parked) Refresh(slot);
    }
    _queuedColliders.clear();
    for (std::size_t i = 0; i < _queuedBodies.size(); ++i) {
        const int slot = _queuedBodies[i];
        BodyRecord& r = _bodies[slot];
        r.queued = false;
        if (r.body && !r.parked) RebuildBody(slot);
    }
    _queuedBodies.clear();
    Spread(
        _pendingAdds,
        [&](btCollisionObject& object) {
            if (object.getBroadphaseHandle()) return; // detached and attached again in this sync
            const ColliderRecord& r = _colliders[object.getUserIndex()];
            AddToWorld(object, r.layer, r.mask);
            // Bullet adds it with bounds the step widens by the contact margin: widened now, in this
            // order, rather than by the step in creation order.
            _world->updateSingleAabb(&object);
        },
        StaysPut);
    _pendingAdds.clear();
    // Bodies that lost a child have been rebuilt and replaced objects are gone, so nothing in
    // Bullet points at the retired shapes any more.
    _retired.clear();
    _syncing = false;
}

void PhysicsBackend::TransformChanged(Transform& transform) {
    const int link = FindLink(transform);
    // Enabling a collider or body switches tracking back on.
    if (link < 0) {
        transform.SetChangeTracking(false);
        return;
    }
    const ObjectLink& l = _links[link];
    for (int c : l.colliders)
        QueueCollider(c);
    if (l.body >= 0) BodyMoved(l.body);
}

int PhysicsBackend::FindLink(const Transform& transform) const {
    // The transform stores the link plus one, so 0 means none and link 4 is stored as 5.
    // ReleaseLink leaves that number in place, so it may name a freed link or one reused for
    // another object. The liveness test and the pointer comparison reject both.
    const std::uint32_t value = transform.ChangeLink();
    if (value == 0) return -1;
    const auto link = static_cast<int>(value - 1);
    return _links.IsLive(link) && _links[link].transform == &transform ? link : -1;
}

int PhysicsBackend::LinkOf(Transform& transform) {
    if (const int link = FindLink(transform); link >= 0) return link;
    const auto link = static_cast<int>(_links.Allocate());
    ObjectLink& l = _links[link];
    l.transform = &transform;
    l.body = -1;
    l.colliders.clear();
    transform.SetChangeLink(static_cast<std::uint32_t>(link + 1));
    return link;
}

// The link is shared by the object's body and colliders, so it is freed only when the last of them
// has gone. Callers take themselves off it first.
void PhysicsBackend::ReleaseLink(int link) {
    ObjectLink& l = _links[link];
    if (l.body >= 0 || !l.colliders.empty()) return;
    // The transform may be gone already (its object is being destroyed): only the record goes.
    l.transform = nullptr;
    _links.Free(static_cast<std::uint32_t>(link));
}

int PhysicsBackend::FindBody(const Collider& collider) {
    // Climbs from the collider's own object towards the root, and the nearest body that is not
    // parked wins, kinematic or not. A parked one is marked for rescan, so that UnparkBody looks
    // for this collider again.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        const int link = FindLink(*t);
        if (link < 0) continue;
        const int body = _links[link].body;
        if (body < 0) continue;
        if (!_bodies[body].parked) return body;
        _bodies[body].rescan = true;
    }
    return -1;
}

int PhysicsBackend::RoleFor(const ColliderRecord& record, int body, bool& own) const {
    // A solid collider on a dynamic body becomes part of its compound, so own is false. A trigger
    // there keeps its own object, as kinematic plus trigger, because the compound collides as
    // solid. A solid collider with no body is static, and a character controller is kinematic and
    // never a trigger.
    const bool trigger = !record.controller && record.collider->IsTrigger();
    const bool dynamicBody = body >= 0 && !_bodies[body].body->IsKinematic();
    own = !dynamicBody || trigger;
    if (!own) return kRoleDynamic;
    int role = (body >= 0 || record.controller) ? kRoleKinematic : kRoleStatic;
    if (trigger) role |= kRoleTrigger;
    if (record.controller) role |= kRoleController;
    return role;
}

btTransform PhysicsBackend::ColliderPose(const ColliderRecord& record) const {
    const Transform& t = record.collider->GetTransform();
    // The centre goes through the full transform, scale included, while the rotation is taken
    // alone. The shape was already built at the object's scale.
    const Vector3 origin = t.TransformPoint(record.collider->Center());
    // The controller's capsule stays upright whatever its object's rotation.
    const Quaternion rotation = record.controller ? Quaternion::Identity() : t.Rotation();
    return btTransform(ToBt(rotation), ToBt(origin));
}

void PhysicsBackend::Refresh(int slot) {
    using State = ColliderRecord::State;
    ColliderRecord& r = _colliders[slot];
    Collider& c = *r.collider;
    const int body = r.controller ? -1 : FindBody(c);
    bool own = true;
    const int role = RoleFor(r, body, own);
    const int layer = c.GetGameObject().Layer();
    const ColliderShapeDesc desc = c.DescribeShape();
    const Vector3 scale = c.GetTransform().LossyScale();
    const bool hull = desc.convex || !own || (role & kRoleTrigger);

    const bool shapeChanged = !r.shape.built || !(r.shape.desc == desc) || !(r.shape.scale == scale) ||
                              (desc.kind == ColliderShapeDesc::Kind::Mesh && hull != r.shape.hull);
    const bool membership =
        body != r.body || (own ? r.state != State::Own : r.state != State::Child) ||
        (own && (role != r.role || layer != r.layer || int(CollisionMask(layer)) != r.mask));

    if (body != r.body) {
        if (r.state == State::Child) Detach(slot);
        if (r.body >= 0) EraseValue(_bodies[r.body].attached, slot);
        if (body >= 0) _bodies[body].attached.push_back(slot);
    }
    if (membership || shapeChanged) {
        Detach(slot);
        if (shapeChanged) {
            Retire(r.shape);
            // A failure is logged; the collider stays out of the world until its shape changes.
            BuildSharedShape(r.shape, c, desc, scale, hull);
        }
        r.body = body;
        r.role = role;
        r.layer = layer;
        if (!r.shape.shape) return;
        if (own) {
            AttachOwn(slot);
        } else {
            r.state = State::Child;
            QueueBody(body);
        }
        return;
    }
    if (r.state == State::Own) {
        r.object->setWorldTransform(ColliderPose(r));
        r.object->activate(true);
        static_cast<StepWorld&>(*_world).Show(*r.object);
        // Awake now, so the step's own AABB pass moves it in the broadphase; a query first flushes.
        _pendingAabbs.emplace_back(slot, _colliders.Generation(slot));
        if ((r.role & kRoleMotion) == kRoleStatic)
            _wokenStatics.emplace_back(slot, _colliders.Generation(slot));
    } else if (r.state == State::Child) {
        UpdateChildPose(slot);
    }
}

// An own object leaves the world and is destroyed right away, while a child stays in the compound
// until its body is rebuilt. The shape stays in the record, so attaching again need not build it
// anew.
void PhysicsBackend::Detach(int slot) {
    using State = ColliderRecord::State;
    ColliderRecord& r = _colliders[slot];
    if (r.state == State::Own && r.object) {
        RemoveFromWorld(*r.object);
        r.object.reset();
    } else if (r.state == State::Child && r.body >= 0) {
        QueueBody(r.body);
    }
    r.child = -1;
    r.state = State::Detached;
}

void PhysicsBackend::AttachOwn(int slot) {
    ColliderRecord& r = _colliders[slot];
    const btTransform pose = ColliderPose(r);
    const bool kinematic = (r.role & kRoleMotion) == kRoleKinematic;
    if (kinematic) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.shape.get(), btVector3(0, 0, 0));
        auto rigid = std::make_unique<btRigidBody>(info);
        // Not static: Bullet then saves its velocity from its motion and lets it sleep when idle.
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setWorldTransform(pose);
        // Bullet works out a kinematic body's velocity from the distance between its interpolation
        // pose and its world pose. Starting them equal keeps the first step from seeing a jump
        // from the origin.
        rigid->setInterpolationWorldTransform(pose);
        r.object = std::move(rigid);
    } else {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(r.shape.shape.get());
        object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        object->setWorldTransform(pose);
        r.object = std::move(object);
    }
    if (r.role & kRoleTrigger)
        r.object->setCollisionFlags(r.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
    ++_objectsBuilt;
    // A collider's slot is stored as it is, zero or above, while bodies store a negative number.
    // Resolve tells the two apart by the sign.
    r.object->setUserIndex(slot);
    r.object->setUserIndex2(r.role);
    r.object->setUserIndex3(r.body >= 0 ? r.body + 1 : 0);
    r.mask = static_cast<int>(CollisionMask(r.layer));
    _pendingAdds.emplace_back(slot, _colliders.Generation(slot)); // at the end of the sync
    r.object->activate(true);
    if (!kinematic) _wokenStatics.emplace_back(slot, _colliders.Generation(slot));
    r.state = ColliderRecord::State::Own;
}

void PhysicsBackend::AddToWorld(btCollisionObject& object, int layer, int mask) {
    // Each layer has one bit, so layer 5 gives group 32. The result is never 0, the value reserved
    // for parked colliders.
    const int group = static_cast<int>(1u << static_cast<unsigned>(layer));
    if (auto* rigid = btRigidBody::upcast(&object))
        _world->addRigidBody(rigid, group, mask);
    else
        _world->addCollisionObject(&object, group, mask);
}

void PhysicsBackend::RemoveFromWorld(btCollisionObject& object) {
    // An object attached and detached again before the end of a sync was never added, and it has
    // no handle to remove.
    if (object.getBroadphaseHandle()) _world->removeCollisionObject(&object);
}

void PhysicsBackend::BuildSharedShape(BuiltShape& out, const Collider& collider,
                                      const ColliderShapeDesc& desc, Vector3 scale, bool hull) {
    for (const CachedShape& e : _shapeCache) {
        // Shape, scale and hull choice must all match. A hit copies the shared pointer, so many
        // equal colliders use one Bullet shape.
        if (!(e.shape.desc == desc) || !(e.shape.scale == scale) || e.shape.hull != hull) continue;
        if (desc.mesh && e.mesh.lock().get() != desc.mesh) continue; // another mesh at a freed one's address
        out = e.shape;
        return;
    }
    if (!BuildShape(out, desc, scale, hull, ObjectName(collider)) || !out.shape) return;
    std::weak_ptr<const Mesh> mesh;
    if (desc.mesh) {
        const auto* meshCollider = dynamic_cast<const MeshCollider*>(&collider);
        if (!meshCollider || meshCollider->SharedMesh().get() != desc.mesh) return; // no owner to check
        mesh = meshCollider->SharedMesh();
    }
    std::erase_if(_shapeCache, [](const CachedShape& e) { return e.shape.desc.mesh && e.mesh.expired(); });
    // When the cache is full the entry added first goes. Colliders that use its shape hold their
    // own shared pointer and are not affected.
    if (_shapeCache.size() >= kShapeCacheSize) _shapeCache.erase(_shapeCache.begin());
    _shapeCache.push_back({mesh, out});
}

void PhysicsBackend::Retire(BuiltShape& shape) {
    if (shape.shape) _retired.push_back(std::move(shape));
    // Leaves a blank shape with built unset, so the next refresh tries a build again.
    shape = BuiltShape{};
}

void PhysicsBackend::DropRigid(int slot) {
    BodyRecord& r = _bodies[slot];
    if (!r.rigid) return;
    // The inWorld flag is left as it is here, and both callers clear it afterwards.
    if (r.inWorld) RemoveFromWorld(*r.rigid);
    // The component keeps the motion, so a body made dynamic again carries on.
    r.body->_velocity = FromBt(r.rigid->getLinearVelocity());
    r.body->_angularVelocity = FromBt(r.rigid->getAngularVelocity());
    r.rigid.reset();
    EraseValue(_dynamicBodies, slot);
}

void PhysicsBackend::RebuildBody(int slot) {
    BodyRecord& r = _bodies[slot];
    Rigidbody& body = *r.body;
    // A kinematic body has no Bullet body of its own. Its colliders are kinematic objects that
    // follow their transforms one by one.
    if (body.IsKinematic()) {
        DropRigid(slot);
        r.compound.reset();
        r.children.clear();
        r.inWorld = false;
        return;
    }
    const btTransform pose = BodyPose(body.GetTransform());
    // Children are placed relative to the body: with the body at x 10 and a collider at x 12, both
    // unrotated, the child sits at x 2.
    const btTransform toLocal = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.attached.size()));
    r.children.clear();
    r.children.reserve(r.attached.size());
    for (int c : r.attached) {
        ColliderRecord& cr = _colliders[c];
        // Triggers on the body have their own objects, and colliders whose build failed have no
        // shape. Neither goes into the compound.
        if (cr.state != ColliderRecord::State::Child || !cr.shape.shape) continue;
        // The index in the compound, in the children list and in this record must agree.
        // UpdateChildPose moves the child by it and Resolve maps a hit back to its collider.
        cr.child = static_cast<int>(r.children.size());
        compound->addChildShape(toLocal * ColliderPose(cr), cr.shape.shape.get());
        r.children.push_back(c);
    }
    const bool empty = r.children.empty();
    btCollisionShape* shape = empty ? static_cast<btCollisionShape*>(_emptyShape.get()) : compound.get();
    const btScalar mass = body.Mass();
    btVector3 inertia(0, 0, 0);
    // A body without shapes still falls and turns. Bullet reads zero inertia as unable to rotate,
    // so a small value is given: a mass of 10 gives 1 about each axis.
    if (empty)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else
        compound->calculateLocalInertia(mass, inertia);

    if (!r.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearSleepingThreshold = kSleepThreshold;
        info.m_angularSleepingThreshold = kSleepThreshold;
        r.rigid = std::make_unique<btRigidBody>(info);
        ++_objectsBuilt;
        r.rigid->setWorldTransform(pose);
        r.rigid->setInterpolationWorldTransform(pose);
        // Starts from the velocity kept in the component, which DropRigid or the destructor may
        // have saved from an earlier rigid body.
        r.rigid->setLinearVelocity(ToBt(body._velocity));
        r.rigid->setAngularVelocity(ToBt(body._angularVelocity));
        r.rigid->setUserIndex(-(slot + 1));
        r.rigid->setUserIndex2(kRoleDynamic);
        r.rigid->setUserIndex3(slot + 1);
        _dynamicBodies.push_back(slot);
    } else {
        // Taken out first, because the pairs were made with the old shape. The pose and velocity
        // are left alone, so a moving body carries on; moves of the transform arrive through
        // BodyMoved.
        if (r.inWorld) RemoveFromWorld(*r.rigid);
        r.rigid->setCollisionShape(shape);
        r.rigid->setMassProps(mass, inertia);
        r.rigid->updateInertiaTensor();
    }
    r.inWorld = false;
    r.compound = std::move(compound); // the old compound is no longer referenced
    // Set before the body is added, since Bullet gives an added body the world's gravity unless
    // this flag is present.
    if (body.UseGravity())
        r.rigid->setFlags(r.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        r.rigid->setFlags(r.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.layer = body.GetGameObject().Layer();
    // An empty body meets nothing because of its zero mask. Its group stays non-zero, so it is not
    // mistaken for a parked collider.
    r.mask = empty ? 0 : static_cast<int>(CollisionMask(r.layer));
    AddToWorld(*r.rigid, r.layer, r.mask);
    r.inWorld = true;
    r.rigid->setGravity(body.UseGravity() ? ToBt(_gravity) : btVector3(0, 0, 0));
    r.rigid->activate(true);
}

void PhysicsBackend::BodyMoved(int slot) {
    BodyRecord& r = _bodies[slot];
    if (r.parked) return;
    if (r.rigid && r.inWorld) {
        // The flag covers a single change: the pose is taken as already Bullet's, so nothing is
        // copied and the body is not woken.
        if (r.writtenBack) {
            r.writtenBack = false;
        } else {
            const btTransform pose = BodyPose(r.body->GetTransform());
            r.rigid->setWorldTransform(pose);
            r.rigid->setInterpolationWorldTransform(pose);
            r.rigid->activate(true);
            _pendingBodyAabbs.emplace_back(slot, _bodies.Generation(slot));
        }
    }
    // The layer is stored only when a dynamic body is rebuilt. For a kinematic body it would be
    // out of date and would queue it on move after move for nothing.
    if (r.body->GetGameObject().Layer() != r.layer && !r.body->IsKinematic()) QueueBody(slot);
}

void PhysicsBackend::UpdateChildPose(int slot) {
    const ColliderRecord& c = _colliders[slot];
    if (c.body < 0) return;
    BodyRecord& r = _bodies[c.body];
    if (r.queued) return; // the rebuild places every child
    // If the body was never built, or the index no longer fits the compound, a rebuild takes the
    // place of an update.
    if (!r.compound || !r.rigid || c.child < 0 || c.child >= r.compound->getNumChildShapes()) {
        QueueBody(c.body);
        return;
    }
    const btTransform local = BodyPose(r.body->GetTransform()).inverse() * ColliderPose(c);
    // When the whole body moves, its children keep their place relative to it apart from rounding.
    // Stopping here avoids refitting the compound each time.
    if (NearlySame(local, r.compound->getChildTransform(c.child))) return;
    r.compound->updateChildTransform(c.child, local, true);
    if (r.inWorld) _world->updateSingleAabb(r.rigid.get());
}

// ---------------------------------------------------------------- bodies

btRigidBody* PhysicsBackend::LiveBody(const Rigidbody& body) {
    if (body._backend != this || body._slot < 0) return nullptr;
    // Changes made since the last sync are applied first, so the caller gets a body that reflects
    // them. A kinematic body has none in the world and gives null.
    Sync();
    if (body._slot < 0) return nullptr;
    BodyRecord& r = _bodies[body._slot];
    return r.inWorld ? r.rigid.get() : nullptr;
}

Rigidbody* PhysicsBackend::BodyOfCollider(int slot) const {
    const ColliderRecord& r = _colliders[slot];
    if (r.body < 0 || _bodies[r.body].parked) return nullptr; // the sync takes it off the body
    return _bodies[r.body].body;
}

btVector3 PhysicsBackend::VelocityOf(int slot) const {
    const ColliderRecord& r = _colliders[slot];
    if (r.state == ColliderRecord::State::Child && r.body >= 0) {
        const BodyRecord& b = _bodies[r.body];
        if (b.rigid) return b.stepVelocity; // the approach, not what the solver left
    }
    // For a kinematic object this is the speed Bullet derived from its motion. A static one is not
    // a rigid body, so the cast gives null and the result is zero.
    if (r.state == ColliderRecord::State::Own)
        if (const btRigidBody* rigid = btRigidBody::upcast(r.object.get())) return rigid->getLinearVelocity();
    return {0, 0, 0};
}

int PhysicsBackend::Resolve(const btCollisionObject* object, int childIndex) const {
    // An index of 7 is collider slot 7, and -3 is body slot 2. A parked or freed collider resolves
    // to -1.
    const int u = object->getUserIndex();
    if (u >= 0) return _colliders.IsLive(u) && _colliders[u].collider && !_colliders[u].parked ? u : -1;
    const int b = -u - 1;
    if (!_bodies.IsLive(b)) return -1;
    const RecordList& children = _bodies[b].children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
        return children[static_cast<std::size_t>(childIndex)];
    // Without a usable child index the answer is clear only when the body has a single child. With
    // several it stays unresolved.
    return children.size() == 1 ? children[0] : -1;
}

// ---------------------------------------------------------------- settings

void PhysicsBackend::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[slot];
        // Bodies that do not use gravity had theirs set to zero in RebuildBody and must keep it.
        if (!r.rigid || !r.body->UseGravity()) continue;
        r.rigid->setGravity(ToBt(gravity));
        r.rigid->activate(true);
    }
}

void PhysicsBackend::SetLayerMatrix(const std::array<std::uint32_t, 32>& rows) {
    std::uint32_t changed = 0;
    for (std::size_t layer = 0; layer < rows.size(); ++layer)
        if (rows[layer] != _matrix[layer]) changed |= 1u << layer;
    if (!changed) return;
    _matrix = rows;
    const auto touched = [changed](int layer) {
        return layer >= 0 && layer < 32 && ((changed >> layer) & 1u);
    };
    _colliders.ForEachLive([&](std::uint32_t slot, const ColliderRecord& r) {
        if (r.collider && touched(r.layer)) QueueCollider(static_cast<int>(slot));
    });
    _bodies.ForEachLive([&](std::uint32_t slot, const BodyRecord& r) {
        if (r.rigid && touched(r.layer)) QueueBody(static_cast<int>(slot));
    });
}

void PhysicsBackend::SetLayersCollide(int a, int b, bool collide) {
    // Both rows are changed alike, so comparing row a is enough to see whether anything changed.
    // Turning off layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
    const std::uint32_t before = _matrix[static_cast<std::size_t>(a)];
    auto set = [&](int row, int col) {
        std::uint32_t& bits = _matrix[static_cast<std::size_t>(row)];
        if (collide)
            bits |= 1u << static_cast<unsigned>(col);
        else
            bits &= ~(1u << static_cast<unsigned>(col));
    };
    set(a, b);
    set(b, a);
    if (_matrix[static_cast<std::size_t>(a)] == before) return;
    // Refresh then finds a mask that differs from the matrix and replaces the object, which drops
    // the pairs formed under the old rule. Bodies take in the new mask when they are rebuilt.
    _colliders.ForEachLive([&](std::uint32_t slot, const ColliderRecord& r) {
        if (r.collider && (r.layer == a || r.layer == b)) QueueCollider(static_cast<int>(slot));
    });
    _bodies.ForEachLive([&](std::uint32_t slot, const BodyRecord& r) {
        if (r.rigid && (r.layer == a || r.layer == b)) QueueBody(static_cast<int>(slot));
    });
}

} // namespace engine::detail

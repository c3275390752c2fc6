// PhysicsBackend, the step: simulate, write poses back, diff the overlaps and contacts with
// the previous step's, and deliver the messages.
#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine::detail {
namespace {

// Runs one physics step, from bringing the records up to date to calling game code. Step
// simulates, copies the poses of active dynamic bodies to their transforms, and turns Bullet's
// manifolds into a list of touches sorted by pair key. DiffPairs walks that list beside the
// equally sorted pairs of the previous step and queues events, which Dispatch delivers to the
// components on both sides. Touches refer to manifolds by index, so the contact points are copied
// out before the first callback can change the world; delivery therefore comes last.
enum EventType : std::uint8_t { kEnter, kStay, kExit };
enum PairKind : std::uint8_t { kNone, kTrigger, kContact };

// A new contact counts once the surfaces are this close; an existing one lasts while Bullet
// keeps any point, so resting bodies do not flicker between enter and exit.
constexpr float kContactSlop = 0.005f;

} // namespace

void PhysicsBackend::Step(float seconds) {
    SyncRecords();
    if (seconds > 0) {
        // The step's bounds pass takes in what moved (UpdateStepAabbs); a large batch (a level
        // laid out) goes in spread out first.
        PlaceUnparked();
        if (_pendingAabbs.size() >= kSpreadInStepAbove) FlushAabbs();
        BeforeStep(seconds);
        // Zero allowed substeps puts Bullet in variable-step mode: it takes one tick as long as
        // `seconds` instead of splitting the time into fixed ticks.
        _world->stepSimulation(seconds, 0, seconds);
        FlushAabbs(); // nothing left, unless the step was too short for Bullet to take
    } else {
        // A step of no time moves no body but still goes on to the diff and delivery below, so a
        // trigger pair that still overlaps gets another stay.
        FlushAabbs();
    }
    // Statics woken to meet sleeping neighbours once go back to sleep.
    for (const auto& [slot, generation] : _wokenStatics) {
        // The slot may have passed to another collider since it was noted, hence the lookup by
        // generation; the role test below spares one that is no longer static.
        const ColliderRecord* r = _colliders.Find(static_cast<std::uint32_t>(slot), generation);
        if (r && r->state == ColliderRecord::State::Own && r->object &&
            (r->role & kRoleMotion) == kRoleStatic)
            r->object->setActivationState(ISLAND_SLEEPING);
    }
    _wokenStatics.clear();
    WriteBack();
    SyncRecords(); // takes in our own pose writes and moves what follows the bodies
    CollectTouches();
    DiffPairs();
    Dispatch();
}

void PhysicsBackend::BeforeStep(float seconds) {
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[slot];
        if (!r.inWorld) continue;
        // Taken before drag and before the solver changes it, and for sleeping bodies too, which
        // the next line skips.
        r.stepVelocity = r.rigid->getLinearVelocity();
        if (!r.rigid->isActive()) continue;
        const Rigidbody& body = *r.body;
        // Dividing, rather than multiplying by 1 - drag * seconds, keeps the velocity from
        // reversing however large the drag. With drag 2 and a step of 0.02, a speed of 10 becomes
        // 10 / 1.04, about 9.6; with drag 100 it is divided by 3, where the other form would give
        // -10.
        if (body._drag > 0)
            r.rigid->setLinearVelocity(r.rigid->getLinearVelocity() / (1 + body._drag * seconds));
        if (body._angularDrag > 0)
            r.rigid->setAngularVelocity(r.rigid->getAngularVelocity() / (1 + body._angularDrag * seconds));
    }
}

// Sleeping bodies are skipped, so their transforms are not touched. Step calls SyncRecords right
// after this, so that whatever follows the bodies sees the new poses before touches are collected.
void PhysicsBackend::WriteBack() {
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[slot];
        if (!r.inWorld || !r.rigid->isActive()) continue;
        const btTransform& pose = r.rigid->getWorldTransform();
        r.body->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        r.writtenBack = true;
    }
}

// Reduces each manifold to one or more touches, each a pair key, the manifold's index and the
// smallest distance found. A pair can still appear several times, from several manifolds or from
// scattered points of one; DiffPairs merges those.
void PhysicsBackend::CollectTouches() {
    _touches.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int u0 = o0->getUserIndex(), u1 = o1->getUserIndex();
        // A user index of zero or more is itself a collider slot, so with two of them the whole
        // manifold belongs to one pair.
        if (u0 >= 0 && u1 >= 0) {
            if (_colliders[u0].parked || _colliders[u1].parked) continue; // points from before it left
            float distance = BT_LARGE_FLOAT;
            for (int j = 0; j < points; ++j)
                distance = std::min(distance, m->getContactPoint(j).getDistance());
            _touches.push_back({PairKey(u0, u1), i, distance});
            continue;
        }
        // A dynamic body's compound: each point names the child it touched.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const int s0 = Resolve(o0, p.m_index0), s1 = Resolve(o1, p.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            const std::uint64_t key = PairKey(s0, s1);
            // Only neighbouring points of the same pair are folded here. Points that alternate
            // between two children give repeated entries, which the sort brings together.
            if (!_touches.empty() && _touches.back().key == key && _touches.back().manifold == i)
                _touches.back().distance = std::min(_touches.back().distance, p.getDistance());
            else
                _touches.push_back({key, i, p.getDistance()});
        }
    }
    // DiffPairs depends on ascending keys, both to find equal ones side by side and to walk the
    // old pairs in a single pass.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
}

// Decides what a pair may report from its current roles. A trigger needs one side that is not
// static, a contact needs one dynamic side: a kinematic collider against a static one gives
// kTrigger if either is a trigger, and kNone otherwise.
std::uint8_t PhysicsBackend::Classify(int a, int b) const {
    const ColliderRecord& ra = _colliders[a];
    const ColliderRecord& rb = _colliders[b];
    if (!ra.collider || !rb.collider) return kNone;
    // Colliders without a body have a negative index, so two of those are not mistaken for parts
    // of one body.
    if (ra.body >= 0 && ra.body == rb.body) return kNone;
    const int ma = ra.role & kRoleMotion, mb = rb.role & kRoleMotion;
    if ((ra.role | rb.role) & kRoleTrigger)
        return (ma != kRoleStatic || mb != kRoleStatic) ? kTrigger : kNone;
    return (ma == kRoleDynamic || mb == kRoleDynamic) ? kContact : kNone;
}

// Merges two key-sorted lists, this step's touches and the previous step's pairs. With old trigger
// pairs 3 and 7 and overlapping touches 5 and 7, it queues exit 3, enter 5, stay 7. Contacts that
// end are dropped without an event.
void PhysicsBackend::DiffPairs() {
    // Must come first: pairs hold slots without generations, so a collider reusing a slot would
    // otherwise inherit the old one's pairs.
    ErasePendingPairs();
    _events.clear();
    _contacts.clear();
    _nextPairs.clear();
    std::size_t p = 0;
    auto exitBefore = [&](std::uint64_t key) {
        for (; p < _pairs.size() && _pairs[p].key < key; ++p) {
            const Pair& old = _pairs[p];
            if (old.kind != kTrigger) continue;
            const int a = PairLow(old.key), b = PairHigh(old.key);
            _events.push_back(
                {kExit, kTrigger, a, b, _colliders.Generation(a), _colliders.Generation(b), 0, 0, {}, {}});
        }
    };
    for (std::size_t i = 0; i < _touches.size();) {
        const std::uint64_t key = _touches[i].key;
        std::size_t end = i;
        float distance = BT_LARGE_FLOAT;
        for (; end < _touches.size() && _touches[end].key == key; ++end)
            distance = std::min(distance, _touches[end].distance);
        exitBefore(key);
        const int a = PairLow(key), b = PairHigh(key);
        const std::uint8_t kind = Classify(a, b);
        std::uint8_t previous = kNone;
        if (p < _pairs.size() && _pairs[p].key == key) previous = _pairs[p++].kind;
        const std::uint32_t genA = _colliders.Generation(a);
        const std::uint32_t genB = _colliders.Generation(b);
        // A pair whose role changed leaves as a trigger first; it can then enter as a contact in
        // the same step.
        if (previous == kTrigger && kind != kTrigger)
            _events.push_back({kExit, kTrigger, a, b, genA, genB, 0, 0, {}, {}});
        const bool existed = previous == kind;
        // Triggers need real overlap, so a distance of 0 ends one. At 0.003 a new contact enters;
        // at 0.012 it does not, though one already in `_pairs` lasts.
        const bool touching =
            kind == kTrigger ? distance < 0 : kind == kContact && (existed || distance < kContactSlop);
        if (touching) {
            _nextPairs.push_back({key, kind});
            if (!existed) {
                Event e{kEnter, kind, a, b, genA, genB, 0, 0, {}, {}};
                if (kind == kContact) {
                    GatherContacts(i, end, a, b, e);
                    e.velocityA = FromBt(VelocityOf(a));
                    e.velocityB = FromBt(VelocityOf(b));
                }
                _events.push_back(e);
            } else if (kind == kTrigger) {
                _events.push_back({kStay, kTrigger, a, b, genA, genB, 0, 0, {}, {}});
            }
        } else if (existed && kind == kTrigger) {
            _events.push_back({kExit, kTrigger, a, b, genA, genB, 0, 0, {}, {}});
        }
        i = end;
    }
    // The largest key flushes the old pairs that lie beyond the last touch.
    exitBefore(~std::uint64_t(0));
    _pairs.swap(_nextPairs);
}

// Appends the pair's points to the shared `_contacts` and leaves the event a range into it.
// Sorting by separation puts the deepest first, so the cap at kMaxContacts drops the shallowest.
void PhysicsBackend::GatherContacts(std::size_t begin, std::size_t end, int a, int b, Event& event) {
    event.contactBegin = static_cast<int>(_contacts.size());
    for (std::size_t k = begin; k < end; ++k) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(_touches[k].manifold);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const int s0 = Resolve(m->getBody0(), p.m_index0), s1 = Resolve(m->getBody1(), p.m_index1);
            // A compound's manifold may hold points of its other children, and either collider may
            // be body 0.
            if (!((s0 == a && s1 == b) || (s0 == b && s1 == a))) continue;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal = s0 == a ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            _contacts.push_back({FromBt(point), FromBt(normal), p.getDistance()});
        }
    }
    auto first = _contacts.begin() + event.contactBegin;
    std::sort(first, _contacts.end(),
              [](const RawContact& x, const RawContact& y) { return x.separation < y.separation; });
    const int count = static_cast<int>(_contacts.size()) - event.contactBegin;
    event.contactCount = std::min(count, Collision::kMaxContacts);
}

bool PhysicsBackend::EventAlive(const Event& e) const {
    const ColliderRecord* a = _colliders.Find(static_cast<std::uint32_t>(e.a), e.genA);
    const ColliderRecord* b = _colliders.Find(static_cast<std::uint32_t>(e.b), e.genB);
    return a && a->collider && !a->parked && b && b->collider && !b->parked;
}

// Only marks the slot; the pairs go at the next DiffPairs. The flag keeps a slot from being listed
// twice.
void PhysicsBackend::ErasePairsOf(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (index >= _pairsToErase.size()) _pairsToErase.resize(std::max(index + 1, 2 * _pairsToErase.size()), 0);
    if (_pairsToErase[index]) return;
    _pairsToErase[index] = 1;
    _erasedSlots.push_back(slot);
}

void PhysicsBackend::ErasePendingPairs() {
    // One pass for every collider that left since the last step (a reset parks thousands).
    if (_erasedSlots.empty()) return;
    auto marked = [this](int slot) {
        const auto index = static_cast<std::size_t>(slot);
        return index < _pairsToErase.size() && _pairsToErase[index] != 0; // none above the highest marked
    };
    std::erase_if(_pairs, [&](const Pair& p) { return marked(PairLow(p.key)) || marked(PairHigh(p.key)); });
    for (int slot : _erasedSlots)
        _pairsToErase[static_cast<std::size_t>(slot)] = 0;
    _erasedSlots.clear();
}

void PhysicsBackend::Dispatch() {
    // Callbacks may destroy, deactivate or create anything: records are looked up afresh after
    // every call, and an event whose colliders left the world stops quietly.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        // A copy, so the event does not depend on `_events` while callbacks run.
        const Event e = _events[i];
        if (!EventAlive(e)) continue;
        auto deliver = [&](GameObject& go, auto&& fn) {
            bool alive = true;
            go.ForEachComponent([&](Component& c) {
                // The iteration is not broken off, so once the event is dead the remaining
                // components are passed over.
                if (!alive) return;
                Runtime::Guard([&] { fn(c); });
                alive = EventAlive(e);
            });
            return alive;
        };
        // Sends to the collider's object, then to its body's object when that is another one.
        auto side = [&](int self, auto&& fn) {
            GameObject& go = _colliders[self].collider->GetGameObject();
            if (!deliver(go, fn)) return false;
            Rigidbody* body = BodyOfCollider(self);
            if (body && &body->GetGameObject() != &go) return deliver(body->GetGameObject(), fn);
            return true;
        };
        if (e.kind == kTrigger) {
            for (const auto& [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
                // `other` is copied by name because a structured binding cannot be captured by
                // default before C++20.
                auto fn = [&, other = other](Component& c) {
                    Collider& o = *_colliders[other].collider;
                    if (e.type == kEnter)
                        c.OnTriggerEnter(o);
                    else if (e.type == kStay)
                        c.OnTriggerStay(o);
                    else
                        c.OnTriggerExit(o);
                };
                if (!side(self, fn)) break;
            }
            continue;
        }
        for (const auto& [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
            Collider& me = *_colliders[self].collider;
            Collider& o = *_colliders[other].collider;
            Collision collision;
            collision.collider = &o;
            collision.rigidbody = BodyOfCollider(other);
            collision.gameObject = &o.GetGameObject();
            collision.transform = &o.GetTransform();
            const bool isA = self == e.a;
            // The other side's velocity minus the receiver's own: if A moves at 2 towards a
            // resting B, A is told -2 and B is told 2.
            collision.relativeVelocity = isA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            collision.contactCount = e.contactCount;
            for (int k = 0; k < e.contactCount; ++k) {
                const RawContact& raw =
                    _contacts[static_cast<std::size_t>(e.contactBegin) + static_cast<std::size_t>(k)];
                ContactPoint& cp = collision.contacts[static_cast<std::size_t>(k)];
                cp.point = raw.point;
                // The stored normal points from B towards A, so flipping it for B makes it point
                // towards the receiver on both sides.
                cp.normal = isA ? raw.normal : -raw.normal;
                cp.separation = raw.separation;
                cp.thisCollider = &me;
                cp.otherCollider = &o;
            }
            if (!side(self, [&](Component& c) { c.OnCollisionEnter(collision); })) break;
        }
    }
}

} // namespace engine::detail

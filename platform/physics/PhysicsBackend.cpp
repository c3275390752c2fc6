/*
 * Mirrors Collider and Rigidbody components into a Bullet world, steps it and turns its results
 * back into transforms, messages and query hits. Components live in slot arrays; changes put slots
 * in queues, and Sync drains them, colliders before bodies, since refreshing a collider may queue
 * its body. A collider in the world either has a Bullet object of its own or is a child of its
 * dynamic body's compound shape. Step runs sync, simulation, write-back, a second sync, then
 * compares touching pairs with the last step's and sends the callbacks. Queries map hits back to
 * slots through user indices.
 */
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/render/Mesh.h"

namespace engine::detail {
namespace {

enum EventType : std::uint8_t { kEnter, kStay, kExit };
enum PairKind : std::uint8_t { kNone, kTrigger, kContact };

// A new contact counts once the surfaces are this close; an existing one lasts while Bullet
// keeps any point, so resting bodies do not flicker between enter and exit.
constexpr float kContactSlop = 0.005f;
// Bullet's box margin sits inside the box; keep it well below the smallest half extent.
constexpr float kBoxMargin = 0.04f;
constexpr float kHullMargin = 0.005f;
constexpr float kSleepThreshold = 0.05f;

// Packs two slots into one order-free key: Key(7, 3) and Key(3, 7) both give 3 in the high half
// and 7 in the low half. Sorted keys therefore group pairs by their lower slot, and equal pairs
// end up side by side. Slots must not be negative.
[[nodiscard]] std::uint64_t Key(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t(lo) << 32) | hi;
}
[[nodiscard]] int KeyLow(std::uint64_t key) {
    return static_cast<int>(key >> 32);
}
[[nodiscard]] int KeyHigh(std::uint64_t key) {
    return static_cast<int>(key & 0xFFFFFFFFu);
}

[[nodiscard]] btTransform BodyPose(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

[[nodiscard]] bool NearlySame(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    // q and -q describe the same rotation, so the absolute dot product is compared with 1.
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1) < eps;
}

// Pairs that could never yield a message or a response are never created: parts of one body,
// static against static, kinematic against kinematic or static unless a trigger is involved.
class PairFilter final : public btOverlapFilterCallback {
public:
    // Both objects must accept the other's layer before roles are looked at. User index 2 holds
    // the role bits and user index 3 the body slot plus one, with 0 for no body. A kinematic
    // trigger against a static collider passes, while two static ones do not, trigger or not.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const int bodyA = a->getUserIndex3(), bodyB = b->getUserIndex3();
        // Without the test for zero, two colliders with no body would count as parts of one body
        // and never meet.
        if (bodyA > 0 && bodyA == bodyB) return false;
        const int ra = a->getUserIndex2(), rb = b->getUserIndex2();
        const int ma = ra & kRoleMotion, mb = rb & kRoleMotion;
        if (ma == kRoleDynamic || mb == kRoleDynamic) return true;
        return ((ra | rb) & kRoleTrigger) && (ma != kRoleStatic || mb != kRoleStatic);
    }
};

[[nodiscard]] std::string ObjectName(const Collider& c) {
    return "\"" + c.GetGameObject().Name() + "\"";
}

template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
    v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

} // namespace

// ---------------------------------------------------------------- construction

PhysicsBackend::PhysicsBackend(Runtime& runtime)
    : _runtime(runtime) {
    // The world keeps raw pointers to the dispatcher, broadphase and solver, and the dispatcher is
    // built on the configuration. These members must therefore exist before the world and outlive
    // it; the destructor resets them in reverse.
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _world->setGravity(ToBt(_gravity));
    // Updating every AABB each step costs a third of a runner step; moved objects update their own.
    _world->setForceUpdateAllAabbs(false);
    _filter = std::make_unique<PairFilter>();
    // The cache keeps a raw pointer, so the filter is held as a member. It must be set before
    // objects are added, or pairs would be created without it.
    _broadphase->getOverlappingPairCache()->setOverlapFilterCallback(_filter.get());
    _emptyShape = std::make_unique<btEmptyShape>();
    _matrix.fill(0xFFFFFFFFu);
}

PhysicsBackend::~PhysicsBackend() {
    // Objects leave the world while it still exists, and the components' back pointers are cleared
    // so that they do not refer to a dead backend.
    for (ColliderRecord& r : _colliders) {
        if (r.state == ColliderRecord::State::Own && r.object) RemoveFromWorld(*r.object);
        if (r.collider) {
            r.collider->_backend = nullptr;
            r.collider->_slot = -1;
        }
    }
    for (BodyRecord& r : _bodies) {
        if (r.rigid && r.inWorld) RemoveFromWorld(*r.rigid);
        if (r.body) {
            if (r.rigid) {
                r.body->_velocity = FromBt(r.rigid->getLinearVelocity());
                r.body->_angularVelocity = FromBt(r.rigid->getAngularVelocity());
            }
            r.body->_backend = nullptr;
            r.body->_slot = -1;
        }
    }
    _colliders.clear();
    _bodies.clear();
    _retired.clear();
    _world.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _config.reset();
}

// Walks the active part of the scene with an explicit stack and adds bodies and colliders that are
// awake, enabled and not yet in a backend. An inactive object is skipped with its whole subtree.
// It does not matter whether a body or its colliders come first, as the links between them are
// made later in Sync.
void PhysicsBackend::AdoptExisting() {
    std::vector<GameObject*> stack;
    for (GameObject* root : _runtime.Roots())
        stack.push_back(root);
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (!go->ActiveInHierarchy()) continue;
        go->ForEachComponent([&](Component& c) {
            if (!c.IsActiveAndEnabled() || !c.HasAwoken()) return;
            if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
                if (!body->_backend) AddBody(*body);
            } else if (auto* col = dynamic_cast<Collider*>(&c)) {
                if (!col->_backend) AddCollider(*col);
            }
        });
        const Transform& t = go->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
            stack.push_back(&t.GetChild(i).GetGameObject());
    }
}

// ---------------------------------------------------------------- membership

int PhysicsBackend::NewColliderSlot() {
    // Freed slots form a linked list through nextFree, so the last slot freed is the first reused.
    // Growing the vector may move the records, so a ColliderRecord reference must not be held
    // across this call.
    if (_freeCollider >= 0) {
        const int slot = _freeCollider;
        _freeCollider = _colliders[static_cast<std::size_t>(slot)].nextFree;
        return slot;
    }
    _colliders.emplace_back();
    return static_cast<int>(_colliders.size() - 1);
}

int PhysicsBackend::NewBodySlot() {
    if (_freeBody >= 0) {
        const int slot = _freeBody;
        _freeBody = _bodies[static_cast<std::size_t>(slot)].nextFree;
        return slot;
    }
    _bodies.emplace_back();
    return static_cast<int>(_bodies.size() - 1);
}

void PhysicsBackend::QueueCollider(int slot) {
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    // The flag keeps a slot to one pending entry, however many changes arrive before the next
    // Sync.
    if (r.queued) return;
    r.queued = true;
    _queuedColliders.push_back(slot);
}

void PhysicsBackend::QueueBody(int slot) {
    BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
    if (r.queued) return;
    r.queued = true;
    _queuedBodies.push_back(slot);
}

void PhysicsBackend::AddCollider(Collider& collider) {
    const int slot = NewColliderSlot();
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    r.collider = &collider;
    r.controller = dynamic_cast<CharacterController*>(&collider) != nullptr;
    r.state = ColliderRecord::State::Detached;
    r.body = -1;
    r.child = -1;
    r.nextFree = -1;
    collider._backend = this;
    collider._slot = slot;
    ++_colliderCount;
    collider.GetTransform().SetChangeTracking(true);
    // A reused slot may still be queued from its former owner. Then this adds nothing, and the
    // pending entry serves the new collider, as Sync looks at whoever holds the slot.
    QueueCollider(slot);
}

void PhysicsBackend::RemoveCollider(Collider& collider) {
    const int slot = collider._slot;
    if (collider._backend != this || slot < 0) return;
    // Pairs must go while the slot still means this collider; a later owner would otherwise
    // inherit them. No exit message is sent for them.
    ErasePairsOf(slot);
    Detach(slot);
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    if (r.body >= 0) EraseValue(_bodies[static_cast<std::size_t>(r.body)].attached, slot);
    // If this was a child, its body's compound still points at the shape until Sync rebuilds it,
    // so the shape is parked in _retired and not freed here.
    Retire(r.shape);
    r.collider = nullptr;
    r.body = -1;
    // The new generation lets events and woken statics recorded for the old owner be told apart
    // from those of the slot's next one.
    ++r.generation;
    r.nextFree = _freeCollider;
    _freeCollider = slot;
    --_colliderCount;
    collider._backend = nullptr;
    collider._slot = -1;
}

void PhysicsBackend::ColliderChanged(const Collider& collider) {
    if (collider._backend == this && collider._slot >= 0) QueueCollider(collider._slot);
}

void PhysicsBackend::AddBody(Rigidbody& body) {
    const int slot = NewBodySlot();
    BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
    r.body = &body;
    r.attached.clear();
    r.children.clear();
    r.inWorld = false;
    r.writtenBack = false;
    r.nextFree = -1;
    body._backend = this;
    body._slot = slot;
    ++_bodyCount;
    body.GetTransform().SetChangeTracking(true);
    QueueBody(slot);
    // Colliders already in the world below the body now move with it.
    _scratchColliders.clear();
    body.GetGameObject().GetComponentsInChildren(_scratchColliders);
    for (Collider* c : _scratchColliders)
        if (c->_backend == this && c->_slot >= 0) QueueCollider(c->_slot);
}

void PhysicsBackend::RemoveBody(Rigidbody& body) {
    const int slot = body._slot;
    if (body._backend != this || slot < 0) return;
    BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
    // The attached colliders lose their body and are queued. At the next Sync, Refresh looks for
    // another body further up and either makes them its children or gives them objects of their
    // own.
    for (int c : r.attached) {
        ColliderRecord& cr = _colliders[static_cast<std::size_t>(c)];
        if (cr.state == ColliderRecord::State::Child) {
            cr.state = ColliderRecord::State::Detached;
            cr.child = -1;
        }
        cr.body = -1;
        QueueCollider(c);
    }
    r.attached.clear();
    r.children.clear();
    if (r.rigid) {
        if (r.inWorld) RemoveFromWorld(*r.rigid);
        body._velocity = FromBt(r.rigid->getLinearVelocity());
        body._angularVelocity = FromBt(r.rigid->getAngularVelocity());
        r.rigid.reset();
        EraseValue(_dynamicBodies, slot);
    }
    r.compound.reset();
    r.inWorld = false;
    r.body = nullptr;
    ++r.generation;
    r.nextFree = _freeBody;
    _freeBody = slot;
    --_bodyCount;
    body._backend = nullptr;
    body._slot = -1;
}

// Attached colliders are queued as well, because a switch between kinematic and dynamic changes
// their role and whether they own a Bullet object.
void PhysicsBackend::BodyChanged(const Rigidbody& body) {
    if (body._backend != this || body._slot < 0) return;
    QueueBody(body._slot);
    for (int c : _bodies[static_cast<std::size_t>(body._slot)].attached)
        QueueCollider(c);
}

// ---------------------------------------------------------------- sync

void PhysicsBackend::Sync() {
    if (_syncing) return;
    _syncing = true;
    _runtime.DrainChangedTransforms(_drained);
    for (const Ref<Transform>& ref : _drained)
        if (Transform* t = ref.Get()) TransformChanged(*t);
    _drained.clear();
    // Index loops keep working if a vector grows meanwhile. Records whose owner has gone are
    // skipped. Colliders are finished first, as RebuildBody reads the state, shape and body that
    // Refresh sets.
    for (std::size_t i = 0; i < _queuedColliders.size(); ++i) {
        const int slot = _queuedColliders[i];
        ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
        r.queued = false;
        if (r.collider) Refresh(slot);
    }
    _queuedColliders.clear();
    for (std::size_t i = 0; i < _queuedBodies.size(); ++i) {
        const int slot = _queuedBodies[i];
        BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
        r.queued = false;
        if (r.body) RebuildBody(slot);
    }
    _queuedBodies.clear();
    // Old shapes can be freed now: own objects that used them were removed in Detach, and the
    // compounds that held them have been rebuilt above.
    _retired.clear();
    _syncing = false;
}

void PhysicsBackend::TransformChanged(Transform& transform) {
    bool any = false;
    transform.GetGameObject().ForEachComponent([&](Component& c) {
        if (auto* col = dynamic_cast<Collider*>(&c)) {
            if (col->_backend == this && col->_slot >= 0) {
                any = true;
                QueueCollider(col->_slot);
            }
        } else if (auto* body = dynamic_cast<Rigidbody*>(&c)) {
            if (body->_backend == this && body->_slot >= 0) {
                any = true;
                BodyMoved(body->_slot);
            }
        }
    });
    // Enabling a collider or body switches tracking back on.
    if (!any) transform.SetChangeTracking(false);
}

// Climbs from the collider's own object to the root and takes the nearest body in this backend,
// kinematic ones included. Returns -1 when there is none.
int PhysicsBackend::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->_backend == this && body->_slot >= 0) return body->_slot;
    }
    return -1;
}

// A solid collider on a dynamic body is a child of that body's compound. A trigger on the same
// body gets its own kinematic object instead, since CF_NO_CONTACT_RESPONSE applies to a whole
// Bullet object and would switch off the solid parts too. A collider under a kinematic body is
// kinematic, and one with no body is static unless it is a controller.
int PhysicsBackend::RoleFor(const ColliderRecord& record, int body, bool& own) const {
    const bool trigger = !record.controller && record.collider->IsTrigger();
    const bool dynamicBody = body >= 0 && !_bodies[static_cast<std::size_t>(body)].body->IsKinematic();
    own = !dynamicBody || trigger;
    if (!own) return kRoleDynamic;
    int role = (body >= 0 || record.controller) ? kRoleKinematic : kRoleStatic;
    if (trigger) role |= kRoleTrigger;
    if (record.controller) role |= kRoleController;
    return role;
}

btTransform PhysicsBackend::ColliderPose(const ColliderRecord& record) const {
    const Transform& t = record.collider->GetTransform();
    const Vector3 origin = t.TransformPoint(record.collider->Center());
    // The controller's capsule stays upright whatever its object's rotation.
    const Quaternion rotation = record.controller ? Quaternion::Identity() : t.Rotation();
    return btTransform(ToBt(rotation), ToBt(origin));
}

// Compares what the collider should be now with what its record holds, and does the least that
// makes them agree: a new shape, a new place in the world, or just a new pose. A record is brought
// back to Detached before it is attached again.
void PhysicsBackend::Refresh(int slot) {
    using State = ColliderRecord::State;
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    Collider& c = *r.collider;
    const int body = r.controller ? -1 : FindBody(c);
    bool own = true;
    const int role = RoleFor(r, body, own);
    const int layer = c.GetGameObject().Layer();
    const ColliderShapeDesc desc = c.DescribeShape();
    const Vector3 scale = c.GetTransform().LossyScale();
    // Bullet's BVH triangle mesh is meant for static geometry and has no inside, so a mesh on a
    // dynamic body or a trigger is built as a convex hull.
    const bool hull = desc.convex || !own || (role & kRoleTrigger);

    // The hull choice matters for meshes alone; the other shapes come out the same either way, and
    // comparing it for them would cause needless rebuilds.
    const bool shapeChanged = !r.shape.built || !(r.shape.desc == desc) || !(r.shape.scale == scale) ||
                              (desc.kind == ColliderShapeDesc::Kind::Mesh && hull != r.shape.hull);
    // A mask change after SetLayersCollide counts as membership, because Bullet takes group and
    // mask when an object is added. A child skips these checks, as its body's entry in the world
    // carries them.
    const bool membership =
        body != r.body || (own ? r.state != State::Own : r.state != State::Child) ||
        (own && (role != r.role || layer != r.layer || int(CollisionMask(layer)) != r.mask));

    if (body != r.body) {
        // Detached while r.body still names the old body, so that Detach queues that one for a
        // rebuild without this child.
        if (r.state == State::Child) Detach(slot);
        if (r.body >= 0) EraseValue(_bodies[static_cast<std::size_t>(r.body)].attached, slot);
        if (body >= 0) _bodies[static_cast<std::size_t>(body)].attached.push_back(slot);
    }
    if (membership || shapeChanged) {
        Detach(slot);
        if (shapeChanged) {
            Retire(r.shape);
            (void)BuildShape(r, desc, scale, hull); // a failure is logged; the collider stays out
        }
        r.body = body;
        r.role = role;
        r.layer = layer;
        // No shape means BuildShape gave none, now or on an earlier pass. The record stays
        // Detached, and while nothing about the shape changes the next Refresh stops here again
        // without logging.
        if (!r.shape.shape) return;
        if (own) {
            AttachOwn(slot);
        } else {
            // The child shape enters the world when RebuildBody puts it into the compound, later
            // in the same Sync.
            r.state = State::Child;
            QueueBody(body);
        }
        return;
    }
    if (r.state == State::Own) {
        // Just the world pose is written. For a kinematic object Bullet compares it with the
        // previous interpolation pose and gets its velocity from the difference.
        r.object->setWorldTransform(ColliderPose(r));
        r.object->activate(true);
        _world->updateSingleAabb(r.object.get());
        // A moved static is woken for one step so that sleeping bodies around it are checked
        // against it; Step puts it back to sleep.
        if ((r.role & kRoleMotion) == kRoleStatic) _wokenStatics.emplace_back(slot, r.generation);
    } else if (r.state == State::Child) {
        UpdateChildPose(slot);
    }
}

// Leaves the collider outside the world but keeps its shape. An own object is removed and freed
// here; a child stays in the old compound until its body is rebuilt, so its shape must live that
// long.
void PhysicsBackend::Detach(int slot) {
    using State = ColliderRecord::State;
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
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
    ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    const btTransform pose = ColliderPose(r);
    const bool kinematic = (r.role & kRoleMotion) == kRoleKinematic;
    if (kinematic) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.shape.get(), btVector3(0, 0, 0));
        auto rigid = std::make_unique<btRigidBody>(info);
        // Not static: Bullet then saves its velocity from its motion and lets it sleep when idle.
        rigid->setCollisionFlags((rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setWorldTransform(pose);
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
    // A user index of 0 or more is a collider slot; RebuildBody stores negative values for
    // compounds, and Resolve tells the two apart by the sign.
    r.object->setUserIndex(slot);
    r.object->setUserIndex2(r.role);
    r.object->setUserIndex3(r.body >= 0 ? r.body + 1 : 0);
    r.mask = static_cast<int>(CollisionMask(r.layer));
    AddToWorld(*r.object, r.layer, r.mask);
    r.object->activate(true);
    if (!kinematic) _wokenStatics.emplace_back(slot, r.generation);
    r.state = ColliderRecord::State::Own;
}

void PhysicsBackend::AddToWorld(btCollisionObject& object, int layer, int mask) {
    // One group bit per layer, so layer 3 becomes 8. The layer must lie in 0..31; the shift is
    // done unsigned so that layer 31 can use the top bit.
    const int group = static_cast<int>(1u << static_cast<unsigned>(layer));
    if (auto* rigid = btRigidBody::upcast(&object))
        _world->addRigidBody(rigid, group, mask);
    else
        _world->addCollisionObject(&object, group, mask);
}

void PhysicsBackend::RemoveFromWorld(btCollisionObject& object) {
    _world->removeCollisionObject(&object);
}

void PhysicsBackend::Retire(BuiltShape& shape) {
    if (shape.shape) _retired.push_back(std::move(shape));
    shape = BuiltShape{};
}

bool PhysicsBackend::BuildShape(ColliderRecord& record, const ColliderShapeDesc& desc, Vector3 scale,
                                bool hull) {
    using Kind = ColliderShapeDesc::Kind;
    BuiltShape& out = record.shape;
    out.desc = desc;
    out.scale = scale;
    out.hull = hull;
    // Set even when the build fails, so that a bad mesh is reported once and not on each Refresh
    // with the same input.
    out.built = true;
    const Vector3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    switch (desc.kind) {
    case Kind::None:
        return false;
    case Kind::Box: {
        const Vector3 half =
            Vector3::Scale(Vector3{std::abs(desc.size.x), std::abs(desc.size.y), std::abs(desc.size.z)}, s) *
            0.5f;
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        box->setMargin(std::min(kBoxMargin, 0.25f * std::min({half.x, half.y, half.z})));
        out.shape = std::move(box);
        return true;
    }
    case Kind::Sphere:
        // A sphere cannot be stretched, so the largest axis scale decides its size: radius 0.5 at
        // scale (1, 3, 2) gives 1.5.
        out.shape = std::make_unique<btSphereShape>(std::abs(desc.radius) * std::max({s.x, s.y, s.z}));
        return true;
    case Kind::Capsule: {
        const int axis = std::clamp(desc.direction, 0, 2);
        const float radial = axis == 0   ? std::max(s.y, s.z)
                             : axis == 1 ? std::max(s.x, s.z)
                                         : std::max(s.x, s.y);
        const float radius = std::abs(desc.radius) * radial;
        const float height = std::abs(desc.height) * s[axis];
        // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a cylinder of
        // 1. When the height is less than the diameter the cylinder is 0 and a sphere remains.
        const float cylinder = std::max(0.0f, height - 2 * radius);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return true;
    }
    case Kind::Mesh: {
        const Mesh* mesh = desc.mesh;
        const std::string where = "MeshCollider on " + ObjectName(*record.collider);
        if (!mesh || mesh->vertices.empty()) {
            Debug::LogError(where + ": no mesh or an empty mesh");
            return false;
        }
        if (hull) {
            auto shape = std::make_unique<btConvexHullShape>();
            // The signed scale is used here and for triangles, so a negative scale mirrors the
            // mesh. The bounds are not recomputed per point, hence the single recalcLocalAabb
            // after the loop.
            for (const Vector3& v : mesh->vertices)
                shape->addPoint(ToBt(Vector3::Scale(v, scale)), false);
            shape->recalcLocalAabb();
            shape->setMargin(kHullMargin);
            out.shape = std::move(shape);
            return true;
        }
        auto triangles = std::make_unique<btTriangleMesh>(true, false);
        // Whole triangles only: 8 indices give 2, and the remaining 2 are left out and reported
        // below.
        const std::size_t count = mesh->indices.size() / 3;
        std::size_t bad = 0;
        triangles->preallocateIndices(static_cast<int>(count * 3));
        for (std::size_t t = 0; t < count; ++t) {
            const std::uint32_t i0 = mesh->indices[3 * t], i1 = mesh->indices[3 * t + 1],
                                i2 = mesh->indices[3 * t + 2];
            if (i0 >= mesh->vertices.size() || i1 >= mesh->vertices.size() || i2 >= mesh->vertices.size()) {
                ++bad;
                continue;
            }
            triangles->addTriangle(ToBt(Vector3::Scale(mesh->vertices[i0], scale)),
                                   ToBt(Vector3::Scale(mesh->vertices[i1], scale)),
                                   ToBt(Vector3::Scale(mesh->vertices[i2], scale)), false);
        }
        if (bad > 0)
            Debug::LogError(where + ": mesh \"" + mesh->name + "\" has " + std::to_string(bad) +
                            " triangles with indices out of range; they are skipped");
        if (mesh->indices.size() % 3 != 0)
            Debug::LogError(where + ": mesh \"" + mesh->name +
                            "\" has an index count that is not a multiple of 3");
        if (triangles->getNumTriangles() == 0) {
            Debug::LogError(where + ": mesh \"" + mesh->name + "\" has no triangles");
            return false;
        }
        // The shape keeps a raw pointer to the triangle data, so both are stored together in the
        // BuiltShape.
        out.shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
        out.triangles = std::move(triangles);
        return true;
    }
    }
    return false;
}

// Makes a new compound from the attached solid colliders and puts the Bullet body into the world
// afresh, reusing an existing btRigidBody so that its pose and velocity carry on. A kinematic body
// has no Bullet body at all; its colliders follow their transforms as objects of their own.
void PhysicsBackend::RebuildBody(int slot) {
    BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
    Rigidbody& body = *r.body;
    if (body.IsKinematic()) {
        if (r.rigid) {
            if (r.inWorld) RemoveFromWorld(*r.rigid);
            body._velocity = FromBt(r.rigid->getLinearVelocity());
            body._angularVelocity = FromBt(r.rigid->getAngularVelocity());
            r.rigid.reset();
            EraseValue(_dynamicBodies, slot);
        }
        r.compound.reset();
        r.children.clear();
        r.inWorld = false;
        return;
    }
    const btTransform pose = BodyPose(body.GetTransform());
    // Child poses are relative to the body: with the body at (1,0,0) and a collider at (3,0,0),
    // both unrotated, the child sits at (2,0,0). The body's origin is also its centre of mass, as
    // the compound is not shifted.
    const btTransform toLocal = pose.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.attached.size()));
    r.children.clear();
    for (int c : r.attached) {
        ColliderRecord& cr = _colliders[static_cast<std::size_t>(c)];
        // Triggers are in attached too but own their objects, and colliders without a shape are
        // Detached; neither becomes a child.
        if (cr.state != ColliderRecord::State::Child || !cr.shape.shape) continue;
        // The children list must match the compound's child order one to one, as Resolve turns
        // Bullet's child index into a slot through it.
        cr.child = static_cast<int>(r.children.size());
        compound->addChildShape(toLocal * ColliderPose(cr), cr.shape.shape.get());
        r.children.push_back(c);
    }
    const bool empty = r.children.empty();
    btCollisionShape* shape = empty ? static_cast<btCollisionShape*>(_emptyShape.get()) : compound.get();
    const btScalar mass = body.Mass();
    btVector3 inertia(0, 0, 0);
    // A body without solid colliders can still fall and turn, so it gets a made-up inertia; Bullet
    // treats zero inertia as unable to rotate.
    if (empty)
        inertia = btVector3(1, 1, 1) * (0.1f * mass);
    else
        compound->calculateLocalInertia(mass, inertia);

    if (!r.rigid) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_linearSleepingThreshold = kSleepThreshold;
        info.m_angularSleepingThreshold = kSleepThreshold;
        r.rigid = std::make_unique<btRigidBody>(info);
        r.rigid->setWorldTransform(pose);
        r.rigid->setInterpolationWorldTransform(pose);
        r.rigid->setLinearVelocity(ToBt(body._velocity));
        r.rigid->setAngularVelocity(ToBt(body._angularVelocity));
        // Minus slot minus one: slot 0 becomes -1 and slot 2 becomes -3, so body indices stay
        // clear of collider slots, which start at 0.
        r.rigid->setUserIndex(-(slot + 1));
        r.rigid->setUserIndex2(kRoleDynamic);
        r.rigid->setUserIndex3(slot + 1);
        _dynamicBodies.push_back(slot);
    } else {
        // Taken out first because the new group and mask take effect when the body is added again
        // below. This also drops its cached contacts, which still carry the old child numbering.
        if (r.inWorld) RemoveFromWorld(*r.rigid);
        r.rigid->setCollisionShape(shape);
        r.rigid->setMassProps(mass, inertia);
        r.rigid->updateInertiaTensor();
    }
    r.inWorld = false;
    r.compound = std::move(compound); // the old compound is no longer referenced
    // The flag has to be right before AddToWorld, since addRigidBody gives the world's gravity to
    // dynamic bodies without it.
    if (body.UseGravity())
        r.rigid->setFlags(r.rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        r.rigid->setFlags(r.rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.layer = body.GetGameObject().Layer();
    r.mask = empty ? 0 : static_cast<int>(CollisionMask(r.layer));
    AddToWorld(*r.rigid, r.layer, r.mask);
    r.inWorld = true;
    // Set explicitly after adding, as a body that has just lost its gravity would otherwise keep
    // the old value.
    r.rigid->setGravity(body.UseGravity() ? ToBt(_gravity) : btVector3(0, 0, 0));
    r.rigid->activate(true);
}

void PhysicsBackend::BodyMoved(int slot) {
    BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
    if (r.rigid && r.inWorld) {
        // WriteBack moved this transform itself, so the pose is Bullet's own; sending it back
        // would activate the body after each step and keep it from falling asleep. The flag is
        // used up by one notification.
        if (r.writtenBack) {
            r.writtenBack = false;
        } else {
            const btTransform pose = BodyPose(r.body->GetTransform());
            r.rigid->setWorldTransform(pose);
            r.rigid->setInterpolationWorldTransform(pose);
            r.rigid->activate(true);
            _world->updateSingleAabb(r.rigid.get());
        }
    }
    if (r.body->GetGameObject().Layer() != r.layer && !r.body->IsKinematic()) QueueBody(slot);
}

void PhysicsBackend::UpdateChildPose(int slot) {
    const ColliderRecord& c = _colliders[static_cast<std::size_t>(slot)];
    if (c.body < 0) return;
    BodyRecord& r = _bodies[static_cast<std::size_t>(c.body)];
    if (r.queued) return; // the rebuild places every child
    if (!r.compound || !r.rigid || c.child < 0 || c.child >= r.compound->getNumChildShapes()) {
        QueueBody(c.body);
        return;
    }
    const btTransform local = BodyPose(r.body->GetTransform()).inverse() * ColliderPose(c);
    // When body and collider move together the local pose is unchanged but for rounding, and the
    // compound is left alone.
    if (NearlySame(local, r.compound->getChildTransform(c.child))) return;
    r.compound->updateChildTransform(c.child, local, true);
    if (r.inWorld) _world->updateSingleAabb(r.rigid.get());
}

// ---------------------------------------------------------------- bodies

btRigidBody* PhysicsBackend::LiveBody(const Rigidbody& body) {
    if (body._backend != this || body._slot < 0) return nullptr;
    Sync();
    if (body._slot < 0) return nullptr;
    BodyRecord& r = _bodies[static_cast<std::size_t>(body._slot)];
    // Null for a kinematic body, as RebuildBody gives it no Bullet body. The pointer must not be
    // kept, since removing the body or making it kinematic frees the object.
    return r.inWorld ? r.rigid.get() : nullptr;
}

Rigidbody* PhysicsBackend::BodyOfCollider(int slot) const {
    const ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    if (r.body < 0) return nullptr;
    return _bodies[static_cast<std::size_t>(r.body)].body;
}

btVector3 PhysicsBackend::VelocityOf(int slot) const {
    const ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    if (r.state == ColliderRecord::State::Child && r.body >= 0) {
        const BodyRecord& b = _bodies[static_cast<std::size_t>(r.body)];
        if (b.rigid) return b.stepVelocity; // the approach, not what the solver left
    }
    if (r.state == ColliderRecord::State::Own)
        if (const btRigidBody* rigid = btRigidBody::upcast(r.object.get())) return rigid->getLinearVelocity();
    return {0, 0, 0};
}

int PhysicsBackend::Resolve(const btCollisionObject* object, int childIndex) const {
    // Turns a Bullet object and child index into a collider slot, or -1. For an own object the
    // index is ignored, since there it may be a triangle number. For a compound it selects the
    // child; without a usable index the answer is clear only when there is exactly one child.
    const int u = object->getUserIndex();
    if (u >= 0) {
        const auto slot = static_cast<std::size_t>(u);
        return slot < _colliders.size() && _colliders[slot].collider ? u : -1;
    }
    const auto b = static_cast<std::size_t>(-u - 1);
    if (b >= _bodies.size()) return -1;
    const std::vector<int>& children = _bodies[b].children;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < children.size())
        return children[static_cast<std::size_t>(childIndex)];
    return children.size() == 1 ? children[0] : -1;
}

// ---------------------------------------------------------------- settings

void PhysicsBackend::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _world->setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
        if (!r.rigid || !r.body->UseGravity()) continue;
        r.rigid->setGravity(ToBt(gravity));
        r.rigid->activate(true);
    }
}

void PhysicsBackend::SetLayersCollide(int a, int b, bool collide) {
    // Both directions are set, so layers 1 and 3 change bit 3 of row 1 and bit 1 of row 3. The
    // matrix stays symmetric, which is why comparing row a alone shows whether anything changed.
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
    // Bullet holds its own copy of the masks, so colliders and bodies on either layer are queued
    // and take the new ones at the next Sync.
    for (std::size_t i = 0; i < _colliders.size(); ++i)
        if (_colliders[i].collider && (_colliders[i].layer == a || _colliders[i].layer == b))
            QueueCollider(static_cast<int>(i));
    for (std::size_t i = 0; i < _bodies.size(); ++i)
        if (_bodies[i].rigid && (_bodies[i].layer == a || _bodies[i].layer == b))
            QueueBody(static_cast<int>(i));
}

// ---------------------------------------------------------------- step

void PhysicsBackend::Step(float seconds) {
    Sync();
    if (seconds > 0) {
        BeforeStep(seconds);
        // Zero substeps makes Bullet advance once by exactly the given time, with no interpolation
        // or catching up.
        _world->stepSimulation(seconds, 0, seconds);
    }
    // Statics woken to meet sleeping neighbours once go back to sleep.
    for (const auto& [slot, generation] : _wokenStatics) {
        ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
        if (r.generation == generation && r.state == ColliderRecord::State::Own && r.object &&
            (r.role & kRoleMotion) == kRoleStatic)
            r.object->setActivationState(ISLAND_SLEEPING);
    }
    _wokenStatics.clear();
    WriteBack();
    Sync(); // takes in our own pose writes and moves what follows the bodies
    // Touches are read after the second sync, so objects it removed no longer show up among the
    // manifolds. Callbacks come last, once transforms and pairs are up to date.
    CollectTouches();
    DiffPairs();
    Dispatch();
}

void PhysicsBackend::BeforeStep(float seconds) {
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
        if (!r.inWorld) continue;
        // Taken before drag and before the solver, also for sleeping bodies, so that collision
        // messages report the speed of approach.
        r.stepVelocity = r.rigid->getLinearVelocity();
        if (!r.rigid->isActive()) continue;
        const Rigidbody& body = *r.body;
        // Dividing slows the body smoothly and cannot turn it round: at 10 units per second, a
        // step of 0.02 s leaves about 9.8 with drag 1 and 3.33 with drag 100.
        if (body._drag > 0)
            r.rigid->setLinearVelocity(r.rigid->getLinearVelocity() / (1 + body._drag * seconds));
        if (body._angularDrag > 0)
            r.rigid->setAngularVelocity(r.rigid->getAngularVelocity() / (1 + body._angularDrag * seconds));
    }
}

void PhysicsBackend::WriteBack() {
    for (int slot : _dynamicBodies) {
        BodyRecord& r = _bodies[static_cast<std::size_t>(slot)];
        // Sleeping bodies have not moved, and leaving their transforms alone avoids needless
        // change notices. For the others the flag tells BodyMoved that the coming change is
        // Bullet's own.
        if (!r.inWorld || !r.rigid->isActive()) continue;
        const btTransform& pose = r.rigid->getWorldTransform();
        r.body->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        r.writtenBack = true;
    }
}

void PhysicsBackend::CollectTouches() {
    // Turns Bullet's manifolds into slot pairs with their distance; below zero the surfaces
    // overlap. The manifold index is kept for GatherContacts, and holds only as long as no object
    // enters or leaves the world.
    _touches.clear();
    const int manifolds = _dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const int u0 = o0->getUserIndex(), u1 = o1->getUserIndex();
        if (u0 >= 0 && u1 >= 0) {
            float distance = BT_LARGE_FLOAT;
            for (int j = 0; j < points; ++j)
                distance = std::min(distance, m->getContactPoint(j).getDistance());
            _touches.push_back({Key(u0, u1), i, distance});
            continue;
        }
        // A dynamic body's compound: each point names the child it touched.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const int s0 = Resolve(o0, p.m_index0), s1 = Resolve(o1, p.m_index1);
            if (s0 < 0 || s1 < 0 || s0 == s1) continue;
            const std::uint64_t key = Key(s0, s1);
            if (!_touches.empty() && _touches.back().key == key && _touches.back().manifold == i)
                _touches.back().distance = std::min(_touches.back().distance, p.getDistance());
            else
                _touches.push_back({key, i, p.getDistance()});
        }
    }
    // DiffPairs walks touches and old pairs side by side and needs both in key order; equal keys
    // must also stand together.
    std::sort(_touches.begin(), _touches.end(), [](const Touch& x, const Touch& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
}

std::uint8_t PhysicsBackend::Classify(int a, int b) const {
    const ColliderRecord& ra = _colliders[static_cast<std::size_t>(a)];
    const ColliderRecord& rb = _colliders[static_cast<std::size_t>(b)];
    if (!ra.collider || !rb.collider) return kNone;
    if (ra.body >= 0 && ra.body == rb.body) return kNone;
    const int ma = ra.role & kRoleMotion, mb = rb.role & kRoleMotion;
    if ((ra.role | rb.role) & kRoleTrigger)
        return (ma != kRoleStatic || mb != kRoleStatic) ? kTrigger : kNone;
    return (ma == kRoleDynamic || mb == kRoleDynamic) ? kContact : kNone;
}

void PhysicsBackend::DiffPairs() {
    // Merges two key-sorted lists, the last step's pairs and the present touches. Take overlapping
    // triggers: with old keys 2 and 5 and touches 5 and 9, key 2 gives an exit, 5 a stay and 9 an
    // enter. Pairs go into _nextPairs in the same order, so the list is ready for the next step
    // without another sort.
    _events.clear();
    _contacts.clear();
    _nextPairs.clear();
    std::size_t p = 0;
    auto exitBefore = [&](std::uint64_t key) {
        for (; p < _pairs.size() && _pairs[p].key < key; ++p) {
            const Pair& old = _pairs[p];
            // A contact pair that ends produces no event; collisions are reported on entering
            // only.
            if (old.kind != kTrigger) continue;
            const int a = KeyLow(old.key), b = KeyHigh(old.key);
            _events.push_back({kExit,
                               kTrigger,
                               a,
                               b,
                               _colliders[static_cast<std::size_t>(a)].generation,
                               _colliders[static_cast<std::size_t>(b)].generation,
                               0,
                               0,
                               {},
                               {}});
        }
    };
    for (std::size_t i = 0; i < _touches.size();) {
        const std::uint64_t key = _touches[i].key;
        std::size_t end = i;
        float distance = BT_LARGE_FLOAT;
        for (; end < _touches.size() && _touches[end].key == key; ++end)
            distance = std::min(distance, _touches[end].distance);
        exitBefore(key);
        const int a = KeyLow(key), b = KeyHigh(key);
        const std::uint8_t kind = Classify(a, b);
        std::uint8_t previous = kNone;
        if (p < _pairs.size() && _pairs[p].key == key) previous = _pairs[p++].kind;
        const std::uint32_t genA = _colliders[static_cast<std::size_t>(a)].generation;
        const std::uint32_t genB = _colliders[static_cast<std::size_t>(b)].generation;
        // A trigger pair that has become solid first leaves as a trigger, then may enter as a
        // contact below.
        if (previous == kTrigger && kind != kTrigger)
            _events.push_back({kExit, kTrigger, a, b, genA, genB, 0, 0, {}, {}});
        const bool existed = previous == kind;
        // Triggers count only while they truly overlap. For contacts a first touch at 0.004 is
        // accepted and one at 0.01 is not, but a pair already known stays at 0.01.
        const bool touching =
            kind == kTrigger ? distance < 0 : kind == kContact && (existed || distance < kContactSlop);
        if (touching) {
            _nextPairs.push_back({key, kind});
            if (!existed) {
                Event e{kEnter, kind, a, b, genA, genB, 0, 0, {}, {}};
                if (kind == kContact) {
                    GatherContacts(i, end, a, b, e);
                    // Velocities are stored with the event, since callbacks may change or remove
                    // the bodies before it is sent.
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
    // The largest key lies above any real pair, as slots are non-negative ints, so this ends what
    // is left of the old pairs.
    exitBefore(~std::uint64_t(0));
    _pairs.swap(_nextPairs);
}

void PhysicsBackend::GatherContacts(std::size_t begin, std::size_t end, int a, int b, Event& event) {
    event.contactBegin = static_cast<int>(_contacts.size());
    for (std::size_t k = begin; k < end; ++k) {
        const btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(_touches[k].manifold);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            const int s0 = Resolve(m->getBody0(), p.m_index0), s1 = Resolve(m->getBody1(), p.m_index1);
            if (!((s0 == a && s1 == b) || (s0 == b && s1 == a))) continue;
            // Bullet's normal points from body 1 towards body 0.
            const btVector3 normal = s0 == a ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
            const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
            _contacts.push_back({FromBt(point), FromBt(normal), p.getDistance()});
        }
    }
    auto first = _contacts.begin() + event.contactBegin;
    // Smallest separation first, so the deepest points survive when the count is cut to
    // kMaxContacts. The extra ones stay in _contacts unused.
    std::sort(first, _contacts.end(),
              [](const RawContact& x, const RawContact& y) { return x.separation < y.separation; });
    const int count = static_cast<int>(_contacts.size()) - event.contactBegin;
    event.contactCount = std::min(count, Collision::kMaxContacts);
}

bool PhysicsBackend::EventAlive(const Event& e) const {
    const ColliderRecord& a = _colliders[static_cast<std::size_t>(e.a)];
    const ColliderRecord& b = _colliders[static_cast<std::size_t>(e.b)];
    // A callback can free a slot and another collider can take it, so a live collider is not
    // enough; the generation must match too.
    return a.generation == e.genA && a.collider && b.generation == e.genB && b.collider;
}

void PhysicsBackend::ErasePairsOf(int slot) {
    std::erase_if(_pairs, [slot](const Pair& p) { return KeyLow(p.key) == slot || KeyHigh(p.key) == slot; });
}

void PhysicsBackend::Dispatch() {
    // Callbacks may destroy, deactivate or create anything: records are looked up afresh after
    // every call, and an event whose colliders left the world stops quietly.
    for (std::size_t i = 0; i < _events.size(); ++i) {
        const Event e = _events[i];
        if (!EventAlive(e)) continue;
        auto deliver = [&](GameObject& go, auto&& fn) {
            bool alive = true;
            go.ForEachComponent([&](Component& c) {
                if (!alive) return;
                Runtime::Guard([&] { fn(c); });
                // After each callback the pair is tested again. Once one of the two is gone, the
                // object's other components are not called, and false travels up to end the event.
                alive = EventAlive(e);
            });
            return alive;
        };
        // Sends to the collider's object, then to its body's object when that is another one.
        auto side = [&](int self, auto&& fn) {
            GameObject& go = _colliders[static_cast<std::size_t>(self)].collider->GetGameObject();
            if (!deliver(go, fn)) return false;
            Rigidbody* body = BodyOfCollider(self);
            // Without this test a body on the collider's own object would get the message twice.
            if (body && &body->GetGameObject() != &go) return deliver(body->GetGameObject(), fn);
            return true;
        };
        if (e.kind == kTrigger) {
            for (const auto& [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
                auto fn = [&, other = other](Component& c) {
                    Collider& o = *_colliders[static_cast<std::size_t>(other)].collider;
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
        // Contact events are made with kEnter only, so no type test is needed here.
        for (const auto& [self, other] : {std::pair{e.a, e.b}, std::pair{e.b, e.a}}) {
            Collider& me = *_colliders[static_cast<std::size_t>(self)].collider;
            Collider& o = *_colliders[static_cast<std::size_t>(other)].collider;
            Collision collision;
            collision.collider = &o;
            collision.rigidbody = BodyOfCollider(other);
            collision.gameObject = &o.GetGameObject();
            collision.transform = &o.GetTransform();
            const bool isA = self == e.a;
            // Other minus self: if A moves at (5,0,0) towards a resting B, A is given (-5,0,0) and
            // B (5,0,0).
            collision.relativeVelocity = isA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            collision.contactCount = e.contactCount;
            for (int k = 0; k < e.contactCount; ++k) {
                const RawContact& raw = _contacts[static_cast<std::size_t>(e.contactBegin + k)];
                ContactPoint& cp = collision.contacts[static_cast<std::size_t>(k)];
                cp.point = raw.point;
                // GatherContacts stores normals that point towards a; the other side gets them
                // turned round.
                cp.normal = isA ? raw.normal : -raw.normal;
                cp.separation = raw.separation;
                cp.thisCollider = &me;
                cp.otherCollider = &o;
            }
            if (!side(self, [&](Component& c) { c.OnCollisionEnter(collision); })) break;
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {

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
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The collision matrix is not asked: the object's group bit against the query's mask
        // decides. Triggers are recognised by their lack of contact response.
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return triggers || object->hasContactResponse();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = backend.Resolve(r.m_collisionObject, child);
        if (slot < 0) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() > 0) normal.normalize();
        const RayHit hit{slot, r.m_hitFraction, normal};
        // Returning the unchanged fraction keeps the ray at full length, so farther objects are
        // reported as well. The nearest-hit path below shortens it and lets Bullet skip what lies
        // behind.
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;
        }
        m_collisionObject = r.m_collisionObject;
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
        const bool otherIs1 = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = otherIs1 ? w1 : w0;
        // A child of a compound has its index in the wrapper; otherwise the index passed with the
        // contact is taken.
        const int index = other->m_index >= 0 ? other->m_index : (otherIs1 ? index1 : index0);
        const int slot = backend.Resolve(other->getCollisionObject(), index);
        if (slot < 0) return 0;
        Collider* c = backend.Record(slot).collider;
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

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The sweeping collider's own object lies at the start and could stop the move at once, so
        // it is left out; triggers do not block.
        if (object == self || !object->hasContactResponse()) return false;
        return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.length2() < 1e-12f) return m_closestHitFraction;
        normal.normalize();
        // A surface touched while moving along or away from it does not stop the move.
        if (normal.dot(direction) > -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const int slot = backend.Resolve(r.m_hitCollisionObject, child);
        if (slot < 0) return m_closestHitFraction;
        // Shortened only after the normal test, so an ignored surface cannot hide a wall farther
        // on. Moving along (1,0,0), a floor normal (0,1,0) gives 0 and is ignored, while a wall
        // normal (-1,0,0) gives -1 and stops the move.
        m_closestHitFraction = r.m_hitFraction;
        best = {true, r.m_hitFraction, r.m_hitPointLocal, normal, slot};
        return r.m_hitFraction;
    }
};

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
        // The deepest value starts at 0, so points that merely touch or lie apart are ignored.
        if (distance >= deepest) return 0;
        deepest = distance;
        // The normal points from the second object towards the first.
        normal = w0->getCollisionObject() == probe ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
};

} // namespace

bool PhysicsBackend::RayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                                RayHit& hit) const {
    RayCallback cb(*this, mask, triggers, nullptr);
    _world->rayTest(from, to, cb);
    // The best hit is written only when one is accepted, so a RayHit must start with a negative
    // slot.
    if (cb.best.slot < 0) return false;
    hit = cb.best;
    return true;
}

void PhysicsBackend::RayAll(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                            std::vector<RayHit>& hits) const {
    RayCallback cb(*this, mask, triggers, &hits);
    _world->rayTest(from, to, cb);
}

void PhysicsBackend::Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t mask,
                             bool triggers, std::vector<Ref<Collider>>& out) const {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(*this, &query, mask, triggers, out);
    _world->contactTest(&query, cb);
}

Bounds PhysicsBackend::WorldBounds(const Collider& collider) {
    Sync();
    if (collider._backend != this || collider._slot < 0)
        return Bounds(collider.GetTransform().Position(), {});
    const ColliderRecord& r = _colliders[static_cast<std::size_t>(collider._slot)];
    if (!r.shape.shape) return Bounds(collider.GetTransform().Position(), {});
    btVector3 min, max;
    // Taken from the transform's pose and not from a Bullet object, so it also works for children
    // of a compound.
    r.shape.shape->getAabb(ColliderPose(r), min, max);
    return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

SweepHit PhysicsBackend::Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                               int selfSlot, std::uint32_t mask) const {
    const btVector3 delta = to - from;
    // A move this short has no usable direction to normalise, so it counts as free.
    if (delta.length2() < 1e-14f) return {};
    const btCollisionObject* self = _colliders[static_cast<std::size_t>(selfSlot)].object.get();
    SweepCallback cb(*this, self, mask, delta.normalized());
    const btQuaternion upright = btQuaternion::getIdentity();
    _world->convexSweepTest(&shape, btTransform(upright, from), btTransform(upright, to), cb);
    return cb.best;
}

bool PhysicsBackend::DeepestPenetration(const btCollisionShape& shape, const btVector3& position,
                                        int selfSlot, std::uint32_t mask, btVector3& push) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
    const btCollisionObject* self = _colliders[static_cast<std::size_t>(selfSlot)].object.get();
    PenetrationCallback cb(&probe, self, mask);
    _world->contactTest(&probe, cb);
    // Overlaps of less than 0.00001 are ignored, so rounding alone does not produce a push.
    if (cb.deepest > -1e-5f) return false;
    // The normal points towards the probe, so a depth of 0.02 into a floor gives a push of (0,
    // 0.02, 0).
    push = cb.normal * -cb.deepest;
    return true;
}

const btConvexShape* PhysicsBackend::ControllerShape(int slot) {
    Sync();
    const ColliderRecord& r = _colliders[static_cast<std::size_t>(slot)];
    if (!r.collider || !r.shape.shape || !r.shape.shape->isConvex()) return nullptr;
    // The shape stays owned by the record. A later Sync may replace and free it, so the pointer
    // must not be kept.
    return static_cast<const btConvexShape*>(r.shape.shape.get());
}

} // namespace engine::detail

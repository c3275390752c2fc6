// PhysicsBackend: the Bullet side of the physics world.
//
// Private to platform/physics: no header outside it includes this one, and the public
// headers name no Bullet type. The components own nothing of Bullet; they hold a slot number
// into the records kept here.
//
// Mapping:
// - A collider without a body is a static Bullet object; a collider on a kinematic body, a
//   trigger on any body, and a character controller are kinematic objects of their own.
// - A dynamic body is one Bullet rigid body whose compound shape holds its solid colliders.
// - Every object carries its layer bit as filter group and the matrix row as mask, and its role
//   (static / kinematic / dynamic, trigger) in its user index 2, which the pair filter reads:
//   pairs that could never produce a message or a response are never created.
// - A parked (switched-off) object keeps its pairs and filters out new ones; a pair search that
//   meets it marks it, and only a marked one looks for pairs when enabled again where it stood.
// - Overlaps and contacts are read from the contact manifolds after each step and diffed with
//   the previous step's set (Bullet has no enter / stay / exit). Triggers are ordinary objects
//   without contact response, not ghost objects, so one pass serves both kinds.
// - Statics sleep; idle kinematic objects fall asleep. Whatever is added or moved is woken for
//   the next step, so pairs between sleepers are still created and kept current.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/ObjectMemory.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotTable.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/bullet/ColliderShapes.h"

namespace engine {
class Runtime;
class Transform;
} // namespace engine

namespace engine::detail {

class Broadphase;
class PairCache;

/// Pairs of collider slots, lowest first, as one sortable key.
[[nodiscard]] inline std::uint64_t PairKey(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(a < b ? a : b);
    const auto hi = static_cast<std::uint32_t>(a < b ? b : a);
    return (std::uint64_t(lo) << 32) | hi;
}
[[nodiscard]] inline int PairLow(std::uint64_t key) {
    return static_cast<int>(key >> 32);
}
[[nodiscard]] inline int PairHigh(std::uint64_t key) {
    return static_cast<int>(key & 0xFFFFFFFFu);
}

/// Role bits in each Bullet object's user index 2.
enum Role : int {
    kRoleStatic = 0,
    kRoleKinematic = 1,
    kRoleDynamic = 2,
    kRoleMotion = 3,
    kRoleTrigger = 4,
    kRoleController = 8,
    /// Not a role: set on a parked object that a pair search met, so that enabled again where it
    /// stood it looks for the pairs it missed (without it, the pairs it kept are all it has).
    kMissedPair = 16,
    /// Not a role: set once the object has been in a pair (one never in any leaves the world
    /// without a walk over the pairs).
    kPaired = 32,
    /// Not a role: left out of the lists Bullet walks every step (an idle object, see StepWorld).
    kHidden = 64,
};

/// Marks a parked object that a pair search met.
inline void MarkMissedPair(btCollisionObject& object) {
    object.setUserIndex2(object.getUserIndex2() | kMissedPair);
}

struct ColliderRecord {
    enum class State : std::uint8_t { Detached, Own, Child };
    Collider* collider = nullptr; // non-owning; set while registered
    BuiltShape shape;
    std::unique_ptr<btCollisionObject> object; // own object (State::Own)
    State state = State::Detached;
    int body = -1;  // attached body record
    int child = -1; // index in the body's compound (State::Child)
    int layer = 0;
    int role = kRoleStatic;
    int mask = 0;  // filter mask the own object was added with
    int link = -1; // the object's link record
    bool controller = false;
    bool queued = false;
    bool parked = false;
};

/// A record's list of other records, in the object memory: records come and go with the objects
/// (a burst's fragments), and a new list then reuses a destroyed one's memory.
using RecordList = std::vector<int, ObjectAllocator<int>>;

struct BodyRecord {
    Rigidbody* body = nullptr;          // non-owning; set while registered
    std::unique_ptr<btRigidBody> rigid; // dynamic bodies only
    std::unique_ptr<btCompoundShape> compound;
    RecordList attached; // collider records moving with this body
    RecordList children; // compound child index -> collider record
    int layer = 0;
    int mask = 0;
    int link = -1; // the object's link record
    bool inWorld = false;
    bool queued = false;
    bool parked = false;      // disabled kinematic body: kept, with its colliders' records, for re-enabling
    bool rescan = false;      // a collider below it was found while parked: look for it on re-enabling
    bool writtenBack = false; // its transform holds the pose the last step wrote
    btVector3 stepVelocity{0, 0, 0}; // before the last step's solve, for contact reports
};

/// What of the physics world lives on one object, found from its transform's change link, so a
/// moved transform reaches its records without a search through the object's components.
struct ObjectLink {
    const Transform* transform = nullptr; // identifies the owner; never followed
    int body = -1;
    RecordList colliders;
};

/// The nearest hit of a capsule sweep.
struct SweepHit {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0}; // towards the swept shape
    int slot = -1;
};

/// One hit of a ray query.
struct RayHit {
    int slot = -1;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

class PhysicsBackend {
public:
    explicit PhysicsBackend(Runtime& runtime);
    ~PhysicsBackend();
    PhysicsBackend(const PhysicsBackend&) = delete;
    PhysicsBackend& operator=(const PhysicsBackend&) = delete;

    // ---- membership (the components call these) ----
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// A disabled collider: out of every pair and query, its record and object kept for
    /// UnparkCollider (a collider that cannot be parked is removed).
    void ParkCollider(Collider& collider);
    void UnparkCollider(Collider& collider);
    void ColliderChanged(const Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// A disabled kinematic body: its record kept, so its colliders enabled with it again keep
    /// their objects; it moves nothing meanwhile (a body with a simulated object is removed).
    void ParkBody(Rigidbody& body);
    void UnparkBody(Rigidbody& body);
    void BodyChanged(const Rigidbody& body);
    /// Registers colliders and bodies that were enabled before the world existed.
    void AdoptExisting();

    // ---- frame ----
    /// Brings every pending change into Bullet, broadphase bounds included (cheap when nothing
    /// changed).
    void Sync();
    void Step(float seconds);
    /// The step's bounds pass (Bullet calls it): what can have moved since the last, the objects
    /// moved through their transforms, teleported bodies and simulated ones, in the world's
    /// order, as Bullet's own pass over every awake object updated them (after a level start
    /// thousands are awake, in place).
    void UpdateStepAabbs();

    // ---- bodies ----
    /// The simulated Bullet body of a dynamic Rigidbody (synced first), or nullptr.
    [[nodiscard]] btRigidBody* LiveBody(const Rigidbody& body);

    // ---- queries (callers sync first) ----
    [[nodiscard]] bool RayClosest(const btVector3& from, const btVector3& to, std::uint32_t mask,
                                  bool triggers, RayHit& hit) const;
    void RayAll(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                std::vector<RayHit>& hits) const;
    void Overlap(btCollisionShape& shape, const btTransform& pose, std::uint32_t mask, bool triggers,
                 std::vector<Ref<Collider>>& out) const;
    [[nodiscard]] Bounds WorldBounds(const Collider& collider);

    // ---- character controller ----
    [[nodiscard]] SweepHit Sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                                 int selfSlot, std::uint32_t mask) const;
    /// The deepest penetration of the shape at `position` into a solid collider: returns false
    /// when it touches nothing; otherwise `push` moves it out along the separating normal.
    [[nodiscard]] bool DeepestPenetration(const btCollisionShape& shape, const btVector3& position,
                                          int selfSlot, std::uint32_t mask, btVector3& push) const;
    /// The controller's capsule and its world pose (synced first); nullptr when it has none.
    [[nodiscard]] const btConvexShape* ControllerShape(int slot);
    [[nodiscard]] const ColliderRecord& Record(int slot) const { return _colliders[slot]; }
    /// The collider record a Bullet object (and compound child index) stands for, or -1.
    [[nodiscard]] int Resolve(const btCollisionObject* object, int childIndex) const;
    [[nodiscard]] Rigidbody* BodyOfCollider(int slot) const;

    // ---- settings ----
    [[nodiscard]] Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    void SetLayersCollide(int a, int b, bool collide);
    /// The whole matrix at once (row = the layers a layer collides with): what it changes is
    /// brought into the world in one walk over the records.
    void SetLayerMatrix(const std::array<std::uint32_t, 32>& rows);
    [[nodiscard]] bool LayersCollide(int a, int b) const {
        return (_matrix[static_cast<std::size_t>(a)] >> b) & 1u;
    }
    /// The layers that `layer` collides with.
    [[nodiscard]] std::uint32_t CollisionMask(int layer) const {
        return _matrix[static_cast<std::size_t>(layer)];
    }
    bool queriesHitTriggers = true;

    [[nodiscard]] std::size_t ColliderCount() const { return _colliders.LiveCount() - _parkedCount; }
    [[nodiscard]] std::size_t BodyCount() const { return _bodies.LiveCount() - _parkedBodies; }
    [[nodiscard]] std::uint64_t ObjectsBuilt() const { return _objectsBuilt; }
    [[nodiscard]] std::size_t MovingProxies() const;
    [[nodiscard]] std::uint64_t PairListWalks() const;
    [[nodiscard]] std::size_t SteppedObjects() const;
    /// Debug check of both record tables and of the links between records and components.
    [[nodiscard]] bool Validate() const;

private:
    struct Touch {
        std::uint64_t key;
        int manifold;
        float distance;
    };
    struct Pair {
        std::uint64_t key;
        std::uint8_t kind;
    };
    struct Event {
        std::uint8_t type;
        std::uint8_t kind;
        int a, b;
        std::uint32_t genA, genB;
        int contactBegin, contactCount;
        Vector3 velocityA, velocityB;
    };
    struct Placement {
        std::uint32_t key;
        btCollisionObject* object;
    };
    static constexpr std::size_t kSpreadAbove = 64;
    static constexpr std::size_t kSpreadInStepAbove = 512; // else the step's bounds pass does it
    struct RawContact {
        Vector3 point;
        Vector3 normal; // towards collider a
        float separation;
    };

    // records
    /// Sync without the broadphase bounds of moved objects: the step updates those of every
    /// awake object itself.
    void SyncRecords();
    void FlushAabbs();
    /// Bounds of the colliders enabled again, and the pairs a still neighbour would not bring.
    void PlaceUnparked();
    /// Calls `fn` on the own objects of the live slots whose broadphase bounds no longer fit
    /// (a large batch in an order that keeps the tree balanced), `unmoved` on the others.
    template <class Fn, class Unmoved>
    void Spread(const std::vector<std::pair<int, std::uint32_t>>& slots, Fn&& fn, Unmoved&& unmoved);
    void QueueCollider(int slot);
    /// Gives the lists a sync or step fills per collider (per body) room for every record, so
    /// they grow when records are made (a level's pools filled), not in a later frame.
    void MakeColliderRoom();
    void MakeBodyRoom();
    void ReserveStepAabbs();
    void QueueBody(int slot);
    void TransformChanged(Transform& transform);
    /// The link record of `transform`'s object, made when it has none.
    [[nodiscard]] int LinkOf(Transform& transform);
    /// The link record of `transform`'s object, or -1.
    [[nodiscard]] int FindLink(const Transform& transform) const;
    void ReleaseLink(int link);
    void Refresh(int slot);
    void Detach(int slot);
    void AttachOwn(int slot);
    void RebuildBody(int slot);
    /// Takes a body's simulated Bullet body out of the world, its motion kept on the component.
    void DropRigid(int slot);
    void RemoveFromWorld(btCollisionObject& object);
    void AddToWorld(btCollisionObject& object, int layer, int mask);
    void BodyMoved(int slot);
    void UpdateChildPose(int slot);
    void Retire(BuiltShape& shape);
    /// The shape for `desc` at `scale`, shared with the colliders that have the same one (enemy
    /// parts by the hundred share a few meshes); built and logged as BuildShape does when new.
    void BuildSharedShape(BuiltShape& out, const Collider& collider, const ColliderShapeDesc& desc,
                          Vector3 scale, bool hull);
    /// The nearest enabled body at or above the collider, or -1; a parked one passed on the way
    /// is marked to look for it again.
    [[nodiscard]] int FindBody(const Collider& collider);
    void QueueCollidersBelow(Rigidbody& body);
    [[nodiscard]] btTransform ColliderPose(const ColliderRecord& record) const;
    [[nodiscard]] int RoleFor(const ColliderRecord& record, int body, bool& own) const;
    [[nodiscard]] btVector3 VelocityOf(int slot) const;

    // step
    void BeforeStep(float seconds); // drag, and the velocities contacts report
    void WriteBack();
    void CollectTouches();
    void DiffPairs();
    void Dispatch();
    [[nodiscard]] std::uint8_t Classify(int a, int b) const;
    void GatherContacts(std::size_t begin, std::size_t end, int a, int b, Event& event);
    [[nodiscard]] bool EventAlive(const Event& event) const;
    /// Forgets the slot's pairs before the next diff, so a collider back by then is met anew.
    void ErasePairsOf(int slot);
    void ErasePendingPairs();

    Runtime& _runtime;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<PairCache> _pairCache; // the broadphase's; outlives it
    std::unique_ptr<Broadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btEmptyShape> _emptyShape;

    SlotTable<ColliderRecord> _colliders;
    SlotTable<BodyRecord> _bodies;
    SlotTable<ObjectLink> _links;
    std::vector<int> _queuedColliders;
    std::vector<int> _queuedBodies;
    std::vector<int> _dynamicBodies; // body records with a simulated Bullet body
    std::vector<std::pair<int, std::uint32_t>> _wokenStatics;
    std::vector<std::pair<int, std::uint32_t>> _pendingAdds;  // own objects to add at the sync's end
    std::vector<std::pair<int, std::uint32_t>> _pendingAabbs; // moved own objects, awake
    std::vector<std::pair<int, std::uint32_t>> _unparked;     // enabled again since the last step
    std::vector<Placement> _placements;
    std::vector<std::pair<int, std::uint32_t>> _pendingBodyAabbs; // teleported dynamic bodies, awake
    std::vector<btCollisionObject*> _stepAabbs;
    std::vector<BuiltShape> _retired; // shapes a compound may still point at until the sync ends
    struct CachedShape {
        std::weak_ptr<const Mesh> mesh; // a mesh shape is only reused for the mesh it was built from
        BuiltShape shape;
    };
    static constexpr std::size_t kShapeCacheSize = 64; // the oldest goes first
    std::vector<CachedShape> _shapeCache;
    std::vector<Ref<Transform>> _drained;
    std::vector<Collider*> _scratchColliders;
    bool _syncing = false;
    std::size_t _parkedCount = 0;
    std::size_t _colliderRoom = 0; // records the per-collider lists have room for
    std::size_t _bodyRoom = 0;
    std::size_t _parkedBodies = 0;
    std::uint64_t _objectsBuilt = 0;

    std::vector<Touch> _touches;
    std::vector<Pair> _pairs; // sorted by key: what touched after the last step
    std::vector<Pair> _nextPairs;
    std::vector<std::uint8_t> _pairsToErase; // by collider slot
    std::vector<int> _erasedSlots;
    std::vector<Event> _events;
    std::vector<RawContact> _contacts;

    std::array<std::uint32_t, 32> _matrix;
    Vector3 _gravity{0.0f, -9.81f, 0.0f};
};

} // namespace engine::detail

/*
 * Moves a capsule by sweeping it against the physics backend in up to three passes: up, sideways
 * with sliding, then down. Move builds a Mover, frees it from overlaps, runs the passes and
 * sometimes runs them again without the step, then writes back position, flags and velocity. The
 * Mover gathers flags and contacts along the way, and these become hit reports sent once the new
 * state is stored. The flags of one Move decide whether the next may step.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine {
namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxDepenetration = 4;
constexpr int kMaxHits = 8;

enum class Pass { Up, Side, Down };

// The first touch of one collider slot, with the path length covered up to that moment.
struct Contact {
    int slot;
    btVector3 point;
    btVector3 normal;
    float moveLength;
};

// Collide-and-slide of one Move: an up pass (step offset and upward motion), a side pass that
// slides along what it meets, and a down pass (undoing the step, then downward motion).
struct Mover {
    detail::PhysicsBackend& backend;
    const btConvexShape& shape;
    int slot;
    std::uint32_t mask;
    btScalar skin;
    btScalar minWalkableY; // normals with a smaller y are too steep to walk on
    btScalar halfSegment;  // from the capsule's centre to the centre of either cap
    // Centre of the capsule in world space, not the object's origin.
    btVector3 position{0, 0, 0};
    // Path length summed over the passes, not net displacement: 0.3 up and then 1 sideways makes
    // 1.3.
    btScalar travelled = 0;
    CollisionFlags flags = CollisionFlags::None;
    std::array<Contact, kMaxHits> contacts{};
    int contactCount = 0;
    bool groundFound = false;
    btVector3 groundNormal{0, 1, 0};

    void Reset(const btVector3& start) {
        position = start;
        travelled = 0;
        flags = CollisionFlags::None;
        contactCount = 0;
        groundFound = false;
    }

    // Each round resolves only the deepest overlap, since a push can uncover or cause another; the
    // rounds are capped at kMaxDepenetration. The extra skin restores the gap the sweeps rely on.
    void Depenetrate() {
        for (int i = 0; i < kMaxDepenetration; ++i) {
            btVector3 push;
            if (!backend.DeepestPenetration(shape, position, slot, mask, push)) return;
            position += push + push.normalized() * skin;
        }
    }

    // Classifies the touch by where it lies on the capsule as well as by its normal. With
    // halfSegment 0.5, an upward normal at 0.9 below the centre is on the lower cap and counts as
    // Below, but at 0.2 below it counts as Sides. The slope limit plays no part.
    void Record(const detail::SweepHit& hit) {
        const btScalar y = hit.point.y() - position.y();
        if (hit.normal.y() > 1e-3f && y < -halfSegment + 1e-4f)
            flags = flags | CollisionFlags::Below;
        else if (hit.normal.y() < -1e-3f && y > halfSegment - 1e-4f)
            flags = flags | CollisionFlags::Above;
        else
            flags = flags | CollisionFlags::Sides;
        // One contact is kept per collider, the earliest. Flags were already updated above, so
        // repeated or surplus touches still count there.
        for (int i = 0; i < contactCount; ++i)
            if (contacts[static_cast<std::size_t>(i)].slot == hit.slot) return;
        if (contactCount == kMaxHits) return;
        contacts[static_cast<std::size_t>(contactCount++)] = {hit.slot, hit.point, hit.normal,
                                                              float(travelled)};
    }

    void Slide(btVector3 delta, Pass pass) {
        const btVector3 wanted = delta.normalized();
        btVector3 lastNormal(0, 0, 0);
        for (int i = 0; i < kMaxSlides; ++i) {
            const btScalar length = delta.length();
            if (length < 1e-6f) return;
            const btVector3 dir = delta / length;
            // Sweep a skin further than the move, so surfaces within the gap count as touched.
            const btScalar reachable = length + skin;
            const detail::SweepHit hit =
                backend.Sweep(shape, position, position + dir * reachable, slot, mask);
            if (!hit.hit) {
                position += delta;
                travelled += length;
                return;
            }
            // Stop a skin short of the surface, measured along its normal.
            const btScalar approach = std::max<btScalar>(-dir.dot(hit.normal), 0.1f);
            // Head-on with length 1, skin 0.01 and fraction 0.5, this gives 0.505 - 0.01 = 0.495.
            // At 45 degrees the back-off along the path grows to about 0.014. The 0.1 floor limits
            // it to ten skins at grazing angles, and the clamp prevents moving backwards or past
            // the request.
            const btScalar moved =
                std::clamp<btScalar>(hit.fraction * reachable - skin / approach, 0, length);
            position += dir * moved;
            travelled += moved;
            // Must follow the position update, because Record measures the hit point from the
            // current centre.
            Record(hit);
            if (pass == Pass::Down && hit.normal.y() > 1e-3f) {
                groundFound = true;
                groundNormal = hit.normal;
            }
            // Vertical passes end at their first hit; only sideways motion slides.
            if (pass != Pass::Side) return;
            btVector3 n = hit.normal;
            if (n.y() < minWalkableY) {
                // Too steep to climb: it blocks like a wall.
                n.setY(0);
                // A nearly vertical normal, such as a flat ceiling's, leaves no horizontal
                // direction to slide against.
                if (n.length2() < 1e-8f) return;
                n.normalize();
            }
            // Removes the part of the remaining motion that runs into the surface. On a walkable
            // 30 degree slope, a rest of (1, 0, 0) becomes about (0.75, 0.43, 0), which climbs.
            btVector3 rest = delta - dir * moved;
            rest -= n * rest.dot(n);
            if (lastNormal.length2() > 0 && rest.dot(lastNormal) < 0) {
                // Into a corner: follow the crease of the two surfaces.
                btVector3 crease = n.cross(lastNormal);
                // Parallel surfaces have no crease to follow.
                if (crease.length2() < 1e-8f) return;
                crease.normalize();
                rest = crease * rest.dot(crease);
            }
            if (rest.dot(wanted) <= 1e-6f) return; // never turned back
            lastNormal = n;
            delta = rest;
        }
    }
};

} // namespace

void CharacterController::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

ColliderShapeDesc CharacterController::DescribeShape() const {
    ColliderShapeDesc d;
    d.kind = ColliderShapeDesc::Kind::Capsule;
    d.radius = _radius;
    d.height = _height;
    d.direction = 1;
    return d;
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!IsActiveAndEnabled()) return CollisionFlags::None;
    Transform& t = GetTransform();
    const float dt = Time::DeltaTime();
    const Vector3 start = t.Position();
    detail::PhysicsBackend* backend = Backend();
    const btConvexShape* shape = backend ? backend->ControllerShape(Slot()) : nullptr;
    if (!shape) {
        // Without a shape to sweep, the motion is applied unchecked and the flags are cleared, so
        // the controller no longer counts as grounded.
        t.SetPosition(start + motion);
        _flags = CollisionFlags::None;
        _velocity = dt > 0 ? motion / dt : Vector3::Zero();
        return _flags;
    }

    const auto& capsule = static_cast<const btCapsuleShape&>(*shape);
    // World offset from the object's origin to the capsule's centre. It stays valid through the
    // move because only the position changes, and it is subtracted again at the end.
    const Vector3 offset = t.TransformPoint(Center()) - start;
    // The values must follow Mover's field order. A 45 degree limit gives cos 45 - 0.0001, about
    // 0.707; the small margin keeps a slope exactly at the limit walkable.
    Mover m{*backend,
            *shape,
            Slot(),
            backend->CollisionMask(GetGameObject().Layer()),
            _skinWidth,
            std::cos(Mathf::Clamp(_slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad) - 1e-4f,
            capsule.getHalfHeight()};
    m.Reset(detail::ToBt(start + offset));
    m.Depenetrate();
    // Taken after depenetration, so both attempts start from the same freed position.
    const btVector3 origin = m.position;

    const btVector3 horizontal(motion.x, 0, motion.z);
    const float vertical = motion.y;
    auto attempt = [&](bool step) {
        // Also drops the flags, contacts and ground of an abandoned attempt.
        m.Reset(origin);
        const float up = std::max(0.0f, vertical) + (step ? _stepOffset : 0.0f);
        if (up > 0) m.Slide(btVector3(0, up, 0), Pass::Up);
        // The height really gained, read before the side pass can change it on a slope. Under a
        // low ceiling a 0.3 step may rise only 0.1, and then only 0.1 is undone.
        const float raised = step ? float(m.position.y() - origin.y()) : 0.0f;
        m.Slide(horizontal, Pass::Side);
        const float down = raised + std::max(0.0f, -vertical);
        if (down > 0) m.Slide(btVector3(0, -down, 0), Pass::Down);
    };
    // IsGrounded still reflects the previous Move here, since _flags is replaced only after the
    // passes. Upward motion rules out a step.
    const bool step = _stepOffset > 0 && horizontal.length2() > 1e-12f && vertical <= 0 && IsGrounded();
    attempt(step);
    // A step that ends higher on ground too steep to walk was a climb up a steep slope.
    if (step && m.position.y() > origin.y() + 1e-4f &&
        (!m.groundFound || m.groundNormal.y() < m.minWalkableY))
        attempt(false);

    const Vector3 end = detail::FromBt(m.position) - offset;
    t.SetPosition(end);
    _flags = m.flags;
    _velocity = dt > 0 ? (end - start) / dt : Vector3::Zero();
    // Copied because the member can't be read for the return value once a receiver has destroyed
    // the controller.
    const CollisionFlags flags = _flags;

    // Reports go out after the move; a receiver may destroy anything, the controller included.
    std::array<ControllerColliderHit, kMaxHits> hits;
    // All reports are filled before the first is sent, so receivers can't disturb the backend
    // records being read.
    const Vector3 direction = motion.Normalized();
    for (int i = 0; i < m.contactCount; ++i) {
        const Contact& c = m.contacts[static_cast<std::size_t>(i)];
        Collider* other = backend->Record(c.slot).collider;
        ControllerColliderHit& hit = hits[static_cast<std::size_t>(i)];
        hit.controller = this;
        hit.collider = other;
        hit.rigidbody = backend->BodyOfCollider(c.slot);
        hit.gameObject = other ? &other->GetGameObject() : nullptr;
        hit.transform = other ? &other->GetTransform() : nullptr;
        hit.point = detail::FromBt(c.point);
        hit.normal = detail::FromBt(c.normal);
        hit.moveDirection = direction;
        hit.moveLength = c.moveLength;
    }
    // This handle reads empty once the controller is destroyed, which ends the reporting, even
    // between two components.
    const Ref<CharacterController> self(this);
    for (int i = 0; i < m.contactCount && self; ++i) {
        const ControllerColliderHit& hit = hits[static_cast<std::size_t>(i)];
        // An earlier receiver may have destroyed this collider.
        if (!hit.collider) continue;
        GetGameObject().ForEachComponent([&](Component& c) {
            if (!self) return;
            Runtime::Guard([&] { c.OnControllerColliderHit(hit); });
        });
    }
    return flags;
}

} // namespace engine

// Physics: static queries and settings of the current runtime's physics world.
//
// Purpose: ray casts (first hit and all hits), sphere and box overlap queries, the 32-layer
// collision matrix and gravity, for game code that does not hold the world itself.
// Notes:
// - Layer masks select colliders by their object's layer (bit n = layer n). Queries never
//   consult the collision matrix.
// - Triggers are seen or skipped by each query's QueryTriggerInteraction; UseGlobal follows
//   PhysicsWorld::QueriesHitTriggers (true by default).
// - Queries see every change made so far: pending transform changes are synced first.
// - A ray that starts inside a collider does not hit that collider.
// - Without a PhysicsWorld every query finds nothing and settings are ignored (with a warning).
// Dependencies: platform/core; the world in PhysicsWorld.h (Bullet inside).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

class Transform;

/// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction : std::uint8_t { UseGlobal, Ignore, Collide };

/// What a ray hit.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody; ///< the collider's body, if any
    Vector3 point;            ///< world point on the surface
    Vector3 normal;           ///< unit surface normal at the point
    float distance = 0;       ///< from the ray's origin, world units

    /// The hit collider's transform (nullptr once it is gone).
    [[nodiscard]] Transform* GetTransform() const;
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
    /// Every layer except "Ignore Raycast" (2).
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);
    /// Rays longer than this (world units) are cut to it.
    static constexpr float MaxRayLength = 100000.0f;

    /// True when the ray hits something within `maxDistance`; `hit` gets the nearest hit.
    [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                                      float maxDistance = Mathf::Infinity,
                                      std::uint32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    [[nodiscard]] static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                      std::uint32_t layerMask = DefaultRaycastLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider on the ray (one hit each, the nearest point), nearest first.
    [[nodiscard]] static std::vector<RaycastHit>
    RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
               std::uint32_t layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// As above, into `hits` (cleared first, capacity kept); returns the count.
    static std::size_t RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits,
                                  float maxDistance = Mathf::Infinity,
                                  std::uint32_t layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Colliders touching or inside the sphere.
    [[nodiscard]] static std::vector<Ref<Collider>>
    OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::size_t OverlapSphere(Vector3 center, float radius, std::vector<Ref<Collider>>& results,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Colliders touching or inside the box of the given half extents and orientation.
    [[nodiscard]] static std::vector<Ref<Collider>>
    OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::Identity(),
               std::uint32_t layerMask = AllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::size_t OverlapBox(Vector3 center, Vector3 halfExtents, std::vector<Ref<Collider>>& results,
                                  Quaternion orientation = Quaternion::Identity(),
                                  std::uint32_t layerMask = AllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Layer collision matrix: whether colliders on the two layers (0..31) meet at all.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Units per second squared.
    [[nodiscard]] static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    [[nodiscard]] static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    /// Brings pending transform changes into the world now (queries do this themselves).
    static void SyncTransforms();
};

} // namespace engine

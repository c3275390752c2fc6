// PhysicsWorld: the runtime's physics service (Bullet inside).
//
// The app or a test creates one for a Runtime; it registers itself as the runtime's
// PhysicsWorld service and takes part in the physics phase of the frame. Each physics step it
//   1. syncs what changed since the last step (moved transforms, layers, shapes, bodies),
//   2. advances the simulation by the step length the runtime gives (Time's physics step),
//   3. writes the poses of moving bodies back to their transforms,
//   4. sends the trigger and contact notifications of the step.
// Colliders and bodies already enabled when the world is created join it at once; when the
// world is destroyed they leave it and keep working as plain components.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/core/Vector3.h"

namespace engine {

namespace detail {
class PhysicsBackend;
}

class PhysicsWorld final : public Subsystem {
public:
    /// Registers itself with `runtime`; lives shorter than the runtime.
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world serving the current runtime, or nullptr.
    [[nodiscard]] static PhysicsWorld* Current();

    void OnPhysicsStep(float stepSeconds) override;
    /// Every pair of layers collides again: a scene starts from the engine's matrix.
    void OnSceneUnloading() override;

    /// Units per second squared; (0, -9.81, 0) by default.
    [[nodiscard]] Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    /// Layers 0..31; by default every pair collides. Changes reach the world at the next step.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    [[nodiscard]] bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// The whole matrix: row `a` has bit `b` set when layers a and b collide.
    void SetLayerMatrix(const std::array<std::uint32_t, 32>& rows);
    /// Whether queries see trigger colliders unless they say otherwise (default true).
    [[nodiscard]] bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    /// Brings every pending transform, layer and shape change into the world now.
    void SyncTransforms();

    /// Colliders and bodies currently in the world.
    [[nodiscard]] std::size_t ColliderCount() const;
    [[nodiscard]] std::size_t BodyCount() const;
    /// Bullet objects built since the world began (a pooled object enabled again builds none).
    [[nodiscard]] std::uint64_t ObjectsBuilt() const;
    /// Broadphase entries of what moved in the last steps (a pooled collider enabled where it
    /// stood adds none: its pairs are looked up in place).
    [[nodiscard]] std::size_t MovingProxies() const;
    /// Walks over the whole pair list made to take colliders out of the world (one that was
    /// never in a pair, such as a static among statics, leaves without one).
    [[nodiscard]] std::uint64_t PairListWalks() const;
    /// Bullet objects in the lists a step walks; right after a step, what is awake or in a pair
    /// (a sleeping static or kinematic object in no pair costs a step nothing).
    [[nodiscard]] std::size_t SteppedObjects() const;
    /// Debug check: the record tables are consistent and every record and component name
    /// each other. Walks every record: for tests.
    [[nodiscard]] bool Validate() const;

    /// The implementation (only platform/physics includes its definition).
    [[nodiscard]] detail::PhysicsBackend& Backend() { return *_backend; }

private:
    Runtime& _runtime;
    std::unique_ptr<detail::PhysicsBackend> _backend;
};

} // namespace engine

/*
 * Ties a physics backend to a runtime and forwards calls to it, adding range checks where a single
 * pair of layers is named. The constructor publishes the world as a service, which Current looks
 * up, and as a subsystem, through which steps and scene unloads arrive. The settings live in the
 * backend, so they end with the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/physics/bullet/PhysicsBackend.h"

namespace engine {
namespace {
// Physics has the physics phase to itself; the order only matters against other stepping
// subsystems, which would run after the world.
constexpr int kSubsystemOrder = 0;

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}
} // namespace

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : _runtime(runtime)
    , _backend(std::make_unique<detail::PhysicsBackend>(runtime)) {
    _runtime.SetService<PhysicsWorld>(this);
    _runtime.AddSubsystem(*this, kSubsystemOrder);
    // Comes last, so components enabled before this world existed join one that is already
    // registered.
    _backend->AdoptExisting();
}

PhysicsWorld::~PhysicsWorld() {
    // Unsubscribed first, so no step can arrive while the backend is torn down.
    _runtime.RemoveSubsystem(*this);
    // Another world may have taken over the service since; its registration must stay.
    if (_runtime.GetService<PhysicsWorld>() == this) _runtime.SetService<PhysicsWorld>(nullptr);
    _backend.reset();
}

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhysicsStep(float stepSeconds) {
    _backend->Step(stepSeconds);
}

Vector3 PhysicsWorld::Gravity() const {
    return _backend->Gravity();
}
void PhysicsWorld::SetGravity(Vector3 gravity) {
    _backend->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        Debug::LogError("IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(layerA) +
                        " and " + std::to_string(layerB));
        return;
    }
    // The sense flips here: ignore = true is passed on as collide = false.
    _backend->SetLayersCollide(layerA, layerB, !ignore);
}

void PhysicsWorld::SetLayerMatrix(const std::array<std::uint32_t, 32>& rows) {
    _backend->SetLayerMatrix(rows);
}

void PhysicsWorld::OnSceneUnloading() {
    std::array<std::uint32_t, 32> everything;
    // All bits set means every pair collides. Only the matrix is reset; gravity and the trigger
    // query setting carry over to the next scene.
    everything.fill(0xFFFFFFFFu);
    _backend->SetLayerMatrix(everything);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // A layer out of range reads as not ignored, with no error logged, unlike in the setter.
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return !_backend->LayersCollide(layerA, layerB);
}

bool PhysicsWorld::QueriesHitTriggers() const {
    return _backend->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    _backend->queriesHitTriggers = hit;
}
void PhysicsWorld::SyncTransforms() {
    _backend->Sync();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return _backend->ColliderCount();
}
std::size_t PhysicsWorld::BodyCount() const {
    return _backend->BodyCount();
}
std::uint64_t PhysicsWorld::ObjectsBuilt() const {
    return _backend->ObjectsBuilt();
}

std::size_t PhysicsWorld::MovingProxies() const {
    return _backend->MovingProxies();
}

std::uint64_t PhysicsWorld::PairListWalks() const {
    return _backend->PairListWalks();
}

std::size_t PhysicsWorld::SteppedObjects() const {
    return _backend->SteppedObjects();
}

bool PhysicsWorld::Validate() const {
    return _backend->Validate();
}

} // namespace engine

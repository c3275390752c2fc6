// Physics step of a runner-like level: our layer against the same world built on raw Bullet.
//
// The level: 2000 static road blocks on four lanes, a tower of 100 kinematic cubes, and three
// kinematic trigger volumes moving forward 0.2 per step, overlapping about ten blocks at a time.
// Both sides use the same Bullet settings (no forced AABB updates, filters that create only
// trigger pairs), so the ratio measures our layer: change tracking and sync, the overlap diff
// and the delivery of enter / stay / exit callbacks. The "WithTower" pair also moves the tower
// (one parent, 100 kinematic cubes) forward every step, as the running player does. Beside
// them, the physics of a level start: pooled tiles switched off and handed out again.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

constexpr int kRows = 500;
constexpr std::array<float, 4> kLanes{-3, 0, 3, 6};
constexpr std::array<float, 3> kVolumeLanes{-3, 0, 3};
constexpr float kBlockSize = 3.0f;
constexpr float kStep = 1.0f / 60;
constexpr float kAdvance = 0.2f;
constexpr float kRoadEnd = kRows * kBlockSize - 10;

struct Volume {
    float x, z;
};

// Volumes start staggered so their entries and exits do not all fall on the same step.
std::array<Volume, 3> StartVolumes() {
    std::array<Volume, 3> v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = {kVolumeLanes[i], 1.0f + 1.1f * float(i)};
    return v;
}

void Advance(Volume& v) {
    v.z += kAdvance;
    if (v.z > kRoadEnd) v.z = 1.0f;
}

// ---------------------------------------------------------------- our layer

struct Counter : engine::Component {
    std::int64_t enters = 0, stays = 0, exits = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
    void OnTriggerStay(engine::Collider&) override { ++stays; }
    void OnTriggerExit(engine::Collider&) override { ++exits; }
};

void OurStep(benchmark::State& state, bool moveTower) {
    using namespace engine;
    Debug::SetEchoToStderr(false);
    Runtime runtime;
    PhysicsWorld world(runtime);

    GameObject& road = GameObject::Create("Road");
    for (int row = 0; row < kRows; ++row)
        for (float x : kLanes) {
            GameObject& block = GameObject::Create("RoadBlock", road.GetTransform());
            block.GetTransform().SetPosition({x, -0.2f, kBlockSize * float(row)});
            block.AddComponent<BoxCollider>(Vector3(kBlockSize, 0.4f, kBlockSize));
        }
    GameObject& tower = GameObject::Create("Tower");
    tower.GetTransform().SetPosition({-10, 0, 2});
    for (int i = 1; i <= 100; ++i) {
        GameObject& cube = GameObject::Create("Cube", tower.GetTransform());
        cube.GetTransform().SetLocalPosition({0, 0.5f * float(i), 0});
        cube.AddComponent<BoxCollider>(Vector3(0.5f, 0.5f, 0.5f));
        cube.AddComponent<Rigidbody>().SetIsKinematic(true);
    }
    std::array<Volume, 3> volumes = StartVolumes();
    std::vector<Transform*> volumeTransforms;
    std::vector<Counter*> counters;
    for (const Volume& v : volumes) {
        GameObject& go = GameObject::Create("Collector");
        go.GetTransform().SetPosition({v.x, 0, v.z});
        auto& box = go.AddComponent<BoxCollider>(Vector3(2.8f, 1, 6));
        box.SetIsTrigger(true);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        counters.push_back(&go.AddComponent<Counter>());
        volumeTransforms.push_back(&go.GetTransform());
    }
    world.OnPhysicsStep(kStep); // build everything before timing

    Volume towerAt{-10, 2};
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            Advance(volumes[i]);
            volumeTransforms[i]->SetPosition({volumes[i].x, 0, volumes[i].z});
        }
        if (moveTower) {
            Advance(towerAt);
            tower.GetTransform().SetPosition({towerAt.x, 0, towerAt.z});
        }
        world.OnPhysicsStep(kStep);
    }
    std::int64_t stays = 0, enters = 0;
    for (const Counter* c : counters) {
        stays += c->stays;
        enters += c->enters;
    }
    state.counters["overlaps"] =
        benchmark::Counter(double(stays + enters), benchmark::Counter::kAvgIterations);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}

void BM_RunnerPhysicsStep(benchmark::State& state) {
    OurStep(state, false);
}
BENCHMARK(BM_RunnerPhysicsStep);

void BM_RunnerPhysicsStepWithTower(benchmark::State& state) {
    OurStep(state, true);
}
BENCHMARK(BM_RunnerPhysicsStepWithTower);

// ---------------------------------------------------------------- a level start

// The physics of a level start: `rows` rows of four pooled road blocks and one pooled cube to
// collect (a kinematic trigger on the road) are switched off by a reset and handed out again
// one row further on, as a pool lends them in another order, then one step takes them in.
// "built" counts the Bullet objects made per level start (none: they are kept while off).
void BM_PooledTilesBackAtALevelStart(benchmark::State& state) {
    using namespace engine;
    Debug::SetEchoToStderr(false);
    Runtime runtime;
    PhysicsWorld world(runtime);
    const int rows = static_cast<int>(state.range(0));
    std::vector<GameObject*> tiles;
    for (int row = 0; row < rows; ++row) {
        for (std::size_t lane = 0; lane < std::size(kLanes); ++lane) {
            GameObject& block = GameObject::Create("RoadBlock");
            block.AddComponent<BoxCollider>(Vector3(kBlockSize, 0.4f, kBlockSize));
            tiles.push_back(&block);
        }
        GameObject& cube = GameObject::Create("Cube");
        cube.AddComponent<BoxCollider>(Vector3(2, 0.5f, 2.5f)).SetIsTrigger(true);
        cube.AddComponent<Rigidbody>().SetIsKinematic(true);
        tiles.push_back(&cube);
    }
    auto place = [&](int shift) {
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const int row = (static_cast<int>(i) / 5 + shift) % rows;
            const std::size_t k = i % 5;
            const Vector3 at = k < 4 ? Vector3(kLanes[k], -0.2f, kBlockSize * float(row))
                                     : Vector3(kLanes[std::size_t(row) % 4], 0, kBlockSize * float(row));
            tiles[i]->GetTransform().SetPosition(at);
        }
    };
    place(0);
    world.OnPhysicsStep(kStep);
    int shift = 0;
    const std::uint64_t builtBefore = world.ObjectsBuilt();
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        for (GameObject* t : tiles)
            t->SetActive(false);
        world.OnPhysicsStep(kStep);
        place(++shift);
        for (GameObject* t : tiles)
            t->SetActive(true);
        world.OnPhysicsStep(kStep);
    }
    state.counters["built"] = benchmark::Counter(static_cast<double>(world.ObjectsBuilt() - builtBefore),
                                                 benchmark::Counter::kAvgIterations);
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PooledTilesBackAtALevelStart)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// ---------------------------------------------------------------- raw Bullet

void RawStep(benchmark::State& state, bool moveTower) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    world.setForceUpdateAllAabbs(false);

    // Only trigger pairs: blocks and tower cubes meet volumes, nothing else.
    const int kStatic = btBroadphaseProxy::StaticFilter, kKinematic = btBroadphaseProxy::KinematicFilter,
              kSensor = btBroadphaseProxy::SensorTrigger;

    btBoxShape blockShape({kBlockSize / 2, 0.2f, kBlockSize / 2});
    blockShape.setMargin(0.04f);
    btBoxShape cubeShape({0.25f, 0.25f, 0.25f});
    btBoxShape volumeShape({1.4f, 0.5f, 3});
    std::vector<std::unique_ptr<btCollisionObject>> blocks;
    for (int row = 0; row < kRows; ++row)
        for (float x : kLanes) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(&blockShape);
            o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), {x, -0.2f, kBlockSize * float(row)}));
            world.addCollisionObject(o.get(), kStatic, kSensor);
            o->setActivationState(ISLAND_SLEEPING);
            blocks.push_back(std::move(o));
        }
    auto kinematic = [&](btCollisionShape& shape, const btVector3& at, int group, int mask, bool sensor) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape, {0, 0, 0});
        auto body = std::make_unique<btRigidBody>(info);
        int flags = (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT;
        if (sensor) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        const btTransform t(btQuaternion::getIdentity(), at);
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        world.addRigidBody(body.get(), group, mask);
        return body;
    };
    std::vector<std::unique_ptr<btRigidBody>> cubes;
    for (int i = 1; i <= 100; ++i)
        cubes.push_back(kinematic(cubeShape, {-10, 0.5f * float(i), 2}, kKinematic, kSensor, false));
    std::array<Volume, 3> volumes = StartVolumes();
    std::vector<std::unique_ptr<btRigidBody>> sensors;
    for (const Volume& v : volumes)
        sensors.push_back(kinematic(volumeShape, {v.x, 0, v.z}, kSensor, kStatic | kKinematic, true));
    world.stepSimulation(kStep, 0, kStep);

    std::int64_t overlaps = 0;
    Volume towerAt{-10, 2};
    for (auto _ : state) {
        if (moveTower) {
            // Kinematic bodies moved by hand: the step updates the AABBs of active objects.
            Advance(towerAt);
            for (std::size_t i = 0; i < cubes.size(); ++i) {
                btRigidBody& cube = *cubes[i];
                cube.setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), {towerAt.x, 0.5f * float(i + 1), towerAt.z}));
                cube.activate(true);
            }
        }
        for (std::size_t i = 0; i < volumes.size(); ++i) {
            Advance(volumes[i]);
            btRigidBody& body = *sensors[i];
            body.setWorldTransform(btTransform(btQuaternion::getIdentity(), {volumes[i].x, 0, volumes[i].z}));
            body.activate(true);
            world.updateSingleAabb(&body);
        }
        world.stepSimulation(kStep, 0, kStep);
        // What a raw user reads to know which volumes touch which blocks.
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            for (int p = 0; p < manifold->getNumContacts(); ++p)
                if (manifold->getContactPoint(p).getDistance() < 0) {
                    ++overlaps;
                    break;
                }
        }
        benchmark::DoNotOptimize(overlaps);
    }
    state.counters["overlaps"] = benchmark::Counter(double(overlaps), benchmark::Counter::kAvgIterations);
    for (auto& b : sensors)
        world.removeRigidBody(b.get());
    for (auto& b : cubes)
        world.removeRigidBody(b.get());
    for (auto& o : blocks)
        world.removeCollisionObject(o.get());
}

void BM_RawBulletStep(benchmark::State& state) {
    RawStep(state, false);
}
BENCHMARK(BM_RawBulletStep);

void BM_RawBulletStepWithTower(benchmark::State& state) {
    RawStep(state, true);
}
BENCHMARK(BM_RawBulletStepWithTower);

} // namespace

BENCHMARK_MAIN();

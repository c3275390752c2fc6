// Effects and generators: a cube bursting into 125 fragments with 2 s of their physics, and
// CubeGenerator's Generate over meshes of 500 and 2000 vertices, half of them repeats (as a
// mesh repeats its corners) that the overlap test removes. The overlap test is one broad-phase
// query per vertex, so Generate should grow about as N log N, not N squared.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "game/level/CubeGenerator.h"
#include "game/stack/CubeExplosion.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace {

constexpr float kFrame = 1.0f / 60;

struct World {
    engine::Runtime runtime;
    engine::EngineServices services{runtime};
    World() { engine::Debug::SetEchoToStderr(false); }
    ~World() { runtime.DestroySceneObjects(); }
};

void BM_CubeExplosion(benchmark::State& state) {
    World world;
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0, -1, 0});
    ground.AddComponent<engine::BoxCollider>(engine::Vector3(40, 1, 40));
    for (auto _ : state) {
        engine::GameObject& cube = engine::GameObject::Create("Crate");
        cube.AddComponent<engine::MeshFilter>(engine::Mesh::CreateBox());
        cube.AddComponent<engine::MeshRenderer>();
        auto& burst = cube.AddComponent<CubeExplosion>();
        burst.explode();
        for (int frame = 0; frame < 120; ++frame)
            world.runtime.Frame(kFrame);
        state.PauseTiming();
        for (const auto& piece : burst.Pieces())
            if (engine::GameObject* go = piece.Get()) engine::DestroyImmediate(*go);
        engine::DestroyImmediate(cube);
        state.ResumeTiming();
    }
    state.counters["fragments"] = 125;
}
BENCHMARK(BM_CubeExplosion)->Unit(benchmark::kMillisecond);

// n vertices on a sphere of radius 10 (mesh units): n / 2 distinct points, each given twice.
engine::MeshPtr RepeatedSphere(int n) {
    auto mesh = std::make_shared<engine::Mesh>();
    const int distinct = n / 2;
    const float golden = 2.39996323f;
    for (int i = 0; i < distinct; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(distinct);
        const float r = std::sqrt(1.0f - y * y);
        const float a = golden * static_cast<float>(i);
        const engine::Vector3 v(10.0f * r * std::cos(a), 10.0f * y, 10.0f * r * std::sin(a));
        mesh->vertices.push_back(v);
        mesh->vertices.push_back(v);
    }
    return mesh;
}

void BM_CubeGenerator(benchmark::State& state) {
    World world;
    engine::Resources::Register(CubeGenerator::CubeResource,
                                std::make_shared<engine::Template>("Cube", [](engine::GameObject& root) {
                                    root.AddComponent<engine::BoxCollider>();
                                }));
    const int n = static_cast<int>(state.range(0));
    engine::GameObject& go = engine::GameObject::Create("Generator");
    go.AddComponent<engine::MeshFilter>(RepeatedSphere(n));
    go.AddComponent<engine::MeshRenderer>();
    auto& generator = go.AddComponent<CubeGenerator>();
    for (auto _ : state) {
        generator.Generate(); // clears the last field first, as it does in a scene
        benchmark::DoNotOptimize(generator.GetTransform().ChildCount());
    }
    state.counters["cubes"] = static_cast<double>(generator.GetTransform().ChildCount());
    state.SetComplexityN(n);
    engine::Resources::Remove(CubeGenerator::CubeResource);
}
BENCHMARK(BM_CubeGenerator)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();

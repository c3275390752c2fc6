// The course's frame cost: one headless frame (every component, physics, no rendering) of the
// kit's character running through a field of 40 zones and pickups, with 10 pendulums swinging
// bumpers across its way and 10 loose bodies beside it, followed by the chase camera. Each
// time it reaches the end of the field it is put back at the start, outside the timing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/AllocationCounter.h"
#include "content/course/CourseBuilder.h"
#include "content/course/CoursePieces.h"
#include "framework/AutoLoader.h"
#include "game/camera/CameraHolder.h"
#include "game/flow/GameManager.h"
#include "kit/controls/CharacterControls.h"
#include "kit/zones/AbilitySwitches.h"
#include "platform/app/EngineServices.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

namespace {

using content::course::Piece;
using content::course::PieceKind;

constexpr float kFieldEnd = 340;

struct CourseWorld {
    engine::Runtime runtime;
    engine::EngineServices services{runtime};
    std::shared_ptr<const content::course::CourseLook> look =
        std::make_shared<const content::course::CourseLook>(content::course::MakeCourseLook());
    content::course::CourseCharacter character;
    int zones = 0, pendulums = 0, bodies = 0;

    CourseWorld() {
        engine::Debug::SetEchoToStderr(false);
        engine::Random::InitState(5);
        GameManager::isGameStarted = true;
        GameManager::isGameFailed = GameManager::isGameSucceed = false;
        Torvane::Core::AutoLoader::LoadAutoLoadableObjects();

        engine::GameObject& camera = engine::GameObject::Create("Main Camera");
        camera.SetTag("MainCamera");
        camera.AddComponent<engine::Camera>();
        camera.GetTransform().SetEulerAngles({18, 0, 0});
        auto& chase = camera.AddComponent<Gulfway::CameraHolder>();
        chase.Offset = {0, 4.2f, -7.5f};
        chase.FollowRotation = false;
        chase.UpdateMode = Gulfway::CameraHolder::Modes::AfterFrame;

        engine::Transform& root = engine::GameObject::Create("Course").GetTransform();
        const auto crate = content::course::MakeCrateTemplate(look);
        auto add = [&](Piece p) { content::course::BuildPiece(*look, root, p, crate); };
        add({.kind = PieceKind::Ground, .z = 0, .length = kFieldEnd + 20});
        // 20 volumes on the running line that stay (speed zones at the running speed, push
        // modes, checkpoints), 10 switches that stay too, and 10 pickups beside the line.
        for (int i = 0; i < 20; ++i) {
            const float z = 10 + 16.0f * static_cast<float>(i);
            const PieceKind kinds[] = {PieceKind::SpeedZone, PieceKind::PushMode, PieceKind::CheckPoint};
            add({.kind = kinds[i % 3], .z = z, .length = 4, .value = content::course::CourseRunningSpeed});
            ++zones;
        }
        for (int i = 0; i < 10; ++i) {
            engine::GameObject& gate = engine::GameObject::Create("Switch", root);
            gate.GetTransform().SetPosition({0, 1.5f, 18 + 32.0f * static_cast<float>(i)});
            gate.AddComponent<engine::BoxCollider>(engine::Vector3(6, 3, 0.6f)).SetIsTrigger(true);
            gate.AddComponent<Gulfway::HandleJumpSkill>().ActivateJump = true; // acts on every entry
            ++zones;
        }
        for (int i = 0; i < 10; ++i) {
            add({.kind = i % 2 ? PieceKind::Sprint : PieceKind::Fuel,
                 .z = 14 + 32.0f * static_cast<float>(i),
                 .x = i % 2 ? 2.4f : -2.4f,
                 .value = 2});
            ++zones;
        }
        for (int i = 0; i < 10; ++i) {
            add({.kind = PieceKind::Pendulum, .z = 30 + 32.0f * static_cast<float>(i)});
            ++pendulums;
            add({.kind = PieceKind::LooseBox,
                 .z = 22 + 32.0f * static_cast<float>(i),
                 .x = i % 2 ? 2.3f : -2.3f});
            ++bodies;
        }
        character = content::course::BuildCourseCharacter(*look);
        chase.Target = character.object->GetTransform();
    }
    ~CourseWorld() {
        runtime.DestroySceneObjects();
        GameManager::isGameStarted = false;
    }

    void Frame() { runtime.Frame(1.0f / 60); }
    /// Back to the start once it has run through the field (or fallen off it).
    void Lap() {
        const engine::Vector3 at = character.object->GetTransform().Position();
        if (at.z > kFieldEnd || at.y < -2) {
            character.controls->CheckPointPosition = content::course::CourseStart;
            character.controls->LoadCheckPoint();
        }
    }
};

void BM_CourseFrame(benchmark::State& state) {
    CourseWorld world;
    // Warm up over two laps: every pool, list and routine frame has reached its size.
    for (int i = 0; i < 60 * 120; ++i) {
        world.Frame();
        world.Lap();
    }
    benchsupport::AllocationScope allocations;
    for (auto _ : state) {
        state.PauseTiming();
        world.Lap();
        state.ResumeTiming();
        world.Frame();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
    state.counters["zones"] = world.zones;
    state.counters["pendulums"] = world.pendulums;
    state.counters["bodies"] = world.bodies;
    state.counters["z"] = world.character.object->GetTransform().Position().z;
}
BENCHMARK(BM_CourseFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

// Rendering benchmarks: one offscreen 540 x 960 frame of a level-like scene (N cubes on a road,
// a lit sky, fog, a full UI canvas with texts and an overlay label) on the machine's GL driver
// (Mesa llvmpipe here, on the CPU), waiting for the GPU each frame. The peer is the same frame
// with instancing off (one draw call per cube); BM_BuildFrame is the CPU side alone, and
// BM_RenderFrameSoftware the frame drawn by the software backend.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "content/hole/HoleShaders.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/SoftwareBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace engine;

constexpr int kWidth = 540, kHeight = 960;

class FpsLabel : public GuiBehaviour {
public:
    void OnGUI() override {
        GuiStyle style;
        style.alignment = TextAnchor::UpperRight;
        style.fontSize = kHeight * 2 / 75;
        style.textColor = Color(0, 0, 0.5f, 1);
        Gui::Label(Rect(0, 0, kWidth, kHeight * 2 / 100.0f), "16.7 ms (60 fps)", style);
    }
};

RectTransform& UiRect(Transform& parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& go = GameObject::CreateUI(name);
    go.GetTransform().SetParent(&parent, false);
    auto& rt = static_cast<RectTransform&>(go.GetTransform());
    rt.SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
    return rt;
}

template <class T>
T& UiText(Transform& parent, const char* name, Vector2 anchor, Vector2 position, const char* text,
          float size) {
    auto& t = UiRect(parent, name, anchor, position, {900, size * 1.5f}).GetGameObject().AddComponent<T>();
    t.SetText(text);
    t.fontSize = size;
    return t;
}

// The scene of a level in play: cubes in four lanes ahead of the runner, the road, the UI.
struct Scene {
    explicit Scene(int cubes) {
        Debug::SetEchoToStderr(false);
        Screen::SetSize(kWidth, kHeight);
        auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
        cam.GetGameObject().SetTag("MainCamera");
        cam.GetTransform().SetPosition({1.5f, 9, -9});
        cam.GetTransform().SetRotation(Quaternion::Euler(30, 0, 0));
        cam.farClipPlane = 200;
        auto& sun = GameObject::Create("Sun").AddComponent<Light>();
        sun.GetTransform().SetRotation(Quaternion::Euler(50, -30, 0));
        GameObject::Create("Fog").AddComponent<Fog>();

        auto ground = std::make_shared<Material>(content::hole::GroundShader(), Color(0.35f, 0.4f, 0.5f));
        ground->SetVector("_HolePosition", Vector4(0, 0, 4, 0));
        ground->SetFloat("_HoleRadius", 1.5f);
        auto& road = GameObject::Create("Road");
        road.GetTransform().SetPosition({1.5f, 0, 100});
        road.AddComponent<MeshFilter>(Mesh::CreatePlane({14, 220}));
        road.AddComponent<MeshRenderer>().SetSharedMaterial(ground);

        const MeshPtr box = Mesh::CreateBox();
        const MaterialPtr colours[4] = {std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.8f, 0.2f)),
                                        std::make_shared<Material>(ShaderKind::Lit, Color(0.2f, 0.8f, 1)),
                                        std::make_shared<Material>(ShaderKind::Lit, Color(1, 0.3f, 0.5f)),
                                        std::make_shared<Material>(ShaderKind::Lit, Color(0.5f, 1, 0.4f))};
        auto& holder = GameObject::Create("CubesHolder");
        for (int i = 0; i < cubes; ++i) {
            const auto lane = static_cast<float>(i % 4), row = static_cast<float>((i / 4) % 50),
                       layer = static_cast<float>(i / 200);
            auto& cube = GameObject::Create("Cube", holder.GetTransform());
            cube.GetTransform().SetPosition({-3.0f + 3.0f * lane, 0.25f + 0.5f * layer, 2.0f + 1.2f * row});
            cube.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
            cube.AddComponent<MeshFilter>(box);
            cube.AddComponent<MeshRenderer>().SetSharedMaterial(
                colours[static_cast<std::size_t>((i % 4 + (i / 4) % 50) % 4)]);
        }

        auto& canvasObject = GameObject::CreateUI("Canvas");
        canvasObject.AddComponent<Canvas>();
        Transform& canvas = canvasObject.GetTransform();
        auto& top =
            UiRect(canvas, "TopBar", {0.5f, 1}, {0, -120}, {1000, 160}).GetGameObject().AddComponent<Image>();
        top.SetColor(Color(0, 0, 0, 0.35f));
        auto& bar =
            UiRect(canvas, "Progress", {0.5f, 1}, {0, -120}, {700, 40}).GetGameObject().AddComponent<Image>();
        bar.type = ImageType::Filled;
        bar.SetFillAmount(0.4f);
        UiText<Text>(canvas, "Current", {0.5f, 1}, {-420, -120}, "1", 60);
        UiText<Text>(canvas, "Next", {0.5f, 1}, {420, -120}, "2", 60);
        UiText<RichText>(canvas, "Score", {0.5f, 1}, {0, -260}, "<b>SCORE</b> <color=#ffd700>128</color>",
                         56);
        UiText<Text>(canvas, "Coins", {1, 1}, {-200, -380}, "2450", 48);
        UiText<Text>(canvas, "Hint", {0.5f, 0}, {0, 300}, "TAP TO START", 72);
        auto& finger =
            UiRect(canvas, "Finger", {0.5f, 0}, {0, 500}, {160, 160}).GetGameObject().AddComponent<Image>();
        finger.SetColor(Color(1, 1, 1, 0.8f));
        auto& store = UiRect(canvas, "StoreButton", {1, 0}, {-140, 140}, {180, 180})
                          .GetGameObject()
                          .AddComponent<Image>();
        store.SetColor(Color(0.2f, 0.6f, 1));
        UiText<Text>(store.GetTransform(), "Label", {0.5f, 0.5f}, {0, 0}, "STORE", 36);
        GameObject::Create("FPS").AddComponent<FpsLabel>();
        runtime.Frame(1.0f / 60);
    }

    Runtime runtime;
    RenderSystem render{runtime};
    UiSystem ui{runtime};
};

void RenderFrames(benchmark::State& state, bool instancing) {
    Scene scene(static_cast<int>(state.range(0)));
    scene.render.SetInstancing(instancing);
    OffscreenRenderer offscreen(kWidth, kHeight);
    if (!offscreen.Open()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    offscreen.Draw(scene.render, true); // uploads and glyphs happen once, outside the timing
    for (auto _ : state)
        offscreen.Draw(scene.render, true);
    const RenderStats stats = offscreen.Stats();
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
}

void BM_RenderFrame(benchmark::State& state) {
    RenderFrames(state, true);
}
BENCHMARK(BM_RenderFrame)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderFrameWithoutInstancing(benchmark::State& state) {
    RenderFrames(state, false);
}
BENCHMARK(BM_RenderFrameWithoutInstancing)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame captured and drawn on the CPU by the software backend (the run pictures'
// renderer), with one thread and with its default (one a core, up to eight), against
// BM_RenderFrame in the same run; Arg(0) is the frame with no cubes, to show the cost growing
// with them.
void BM_RenderFrameSoftware(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    SoftwareBackend software(kWidth, kHeight, static_cast<int>(state.range(1)));
    scene.render.RenderTo(software, kWidth, kHeight); // glyphs are made once, outside the timing
    for (auto _ : state) {
        scene.render.RenderTo(software, kWidth, kHeight);
        benchmark::DoNotOptimize(software.TakePixels());
    }
    state.counters["triangles"] = static_cast<double>(software.LastStats().triangles);
}
BENCHMARK(BM_RenderFrameSoftware)
    ->ArgsProduct({{0, 500, 2000}, {1, 0}})
    ->ArgNames({"cubes", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same frame with a 16-bit fixed-point depth buffer (the tests' phone depth), against
// float depth in the same run: the steps cost a rounding and a division a pixel.
void BM_RenderFrameSoftwareDepth(benchmark::State& state) {
    Scene scene(2000);
    SoftwareBackend software(kWidth, kHeight, 1);
    software.SetDepthBuffer(state.range(0) ? SoftwareBackend::DepthBuffer::Fixed16
                                           : SoftwareBackend::DepthBuffer::Float);
    scene.render.RenderTo(software, kWidth, kHeight);
    for (auto _ : state) {
        scene.render.RenderTo(software, kWidth, kHeight);
        benchmark::DoNotOptimize(software.TakePixels());
    }
}
BENCHMARK(BM_RenderFrameSoftwareDepth)
    ->ArgName("fixed16")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// What a run picture costs the game's thread: the frame built and captured (its instances,
// triangles and changed meshes and textures copied); the drawing is left to another thread.
void BM_CaptureFrameSoftware(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    SoftwareBackend software(kWidth, kHeight, 1);
    scene.render.RenderTo(software, kWidth, kHeight); // glyphs and first copies, outside the timing
    for (auto _ : state) {
        scene.render.RenderTo(software, kWidth, kHeight);
        benchmark::DoNotOptimize(software.TakeDrawing());
    }
}
BENCHMARK(BM_CaptureFrameSoftware)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The CPU side alone: listing, culling, batching and UI triangles, no GPU.
void BM_BuildFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    (void)scene.render.BuildFrame(kWidth, kHeight);
    benchsupport::AllocationScope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.render.BuildFrame(kWidth, kHeight).CameraCount());
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BuildFrame)->Arg(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

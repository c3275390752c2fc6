#include "content/common/CameraRig.h"

#include <memory>

#include "game/camera/CameraMain.h"
#include "game/camera/GradientBackground.h"
#include "game/camera/SlowMotionManager.h"
#include "game/camera/TowerFraming.h"
#include "platform/render/Camera.h"
#include "platform/render/Fog.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

// Sky colours: the horizon doubles as the fog colour so the far road melts into the backdrop.
const engine::Color kHorizon{0.78f, 0.88f, 0.98f, 1.0f};
const engine::Color kZenith{0.33f, 0.58f, 0.92f, 1.0f};

// The runner stands at x = 0; the road's lanes run from -3 to 6, so the camera sits over the
// road's middle (x = 1.5) rather than over the runner.
constexpr engine::Vector3 kOverhead{1.5f, 24.0f, -22.0f};

Gulfway::CameraState GameFraming(engine::Vector3 at) {
    return {.localPosition = at,
            .localRotation = {35, 0, 0},
            .fov = 60,
            .duration = 0,
            .ease = engine::Ease::Linear};
}

// A run's view: closer and more from above than kOverhead, with the same tilt, so the runner
// shows half as large again, lower in the picture, and the road ahead still reaches the fog.
// The start screen keeps kOverhead (the holder's start offset), laid out around it.
constexpr engine::Vector3 kBehind{1.5f, 17.0f, -13.0f};

// Pulled back and up, looking down on the wreck.
Gulfway::CameraState FailFraming() {
    return {.localPosition = {1.5f, 32.0f, -26.0f},
            .localRotation = {48, 0, 0},
            .fov = 62,
            .duration = 1.0f,
            .ease = engine::Ease::OutQuad};
}

// Swung round to the runner's left side, a little ahead: the picture ends on the runner and
// its tower, low in the view between the win panels and the hint, with the ground (not the
// sky) behind them.
Gulfway::CameraState SucceedFraming() {
    return {.localPosition = {-16.0f, 10.0f, 3.0f},
            .localRotation = {22, 95, 0},
            .fov = 60,
            .duration = 1.4f,
            .ease = engine::Ease::InOutQuad};
}

} // namespace

SkyColours RunnerSky() {
    return {kHorizon, kZenith};
}

CameraFramings OverheadFramings() {
    // Nothing comes within 10 units of the camera; a near plane at 1 lets a 16-bit depth
    // buffer tell the finish's tiles from the road up to where the fog ends.
    return {
        .game = GameFraming(kOverhead), .fail = FailFraming(), .succeed = SucceedFraming(), .nearClip = 1.0f};
}

CameraFramings RunnerFramings() {
    CameraFramings f = OverheadFramings();
    f.game = GameFraming(kBehind);
    f.startOffset = kOverhead - kBehind;
    return f;
}

engine::GameObject& BuildCamera(engine::Transform& runner, const CameraFramings& framings,
                                const FramedTower& tower) {
    engine::GameObject* holder = tower.top ? &engine::GameObject::Create("CameraHolder", runner) : nullptr;
    engine::GameObject& camera =
        engine::GameObject::Create("Main Camera", holder ? holder->GetTransform() : runner);
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.fieldOfView = 60;
    cam.nearClipPlane = framings.nearClip;
    cam.farClipPlane = 400;
    cam.backgroundColor = kHorizon;
    auto& main = camera.AddComponent<Gulfway::CameraMain>();
    main.gameState = framings.game;
    main.failState = framings.fail;
    main.succeedState = framings.succeed;
    // Until the first reset places it, the camera already shows the game framing.
    camera.GetTransform().SetLocalPosition(main.gameState.localPosition);
    camera.GetTransform().SetLocalEulerAngles(main.gameState.localRotation);
    camera.AddComponent<Gulfway::SlowMotionManager>();

    // Built facing the camera: the backdrop keeps its world placement when it hangs itself
    // under the camera, and only then does its quad lie square across the view.
    engine::GameObject& backdrop = engine::GameObject::Create("GradientBackground", camera.GetTransform());
    auto sky = std::make_shared<engine::Material>(engine::ShaderKind::Gradient, kHorizon);
    sky->name = "Sky";
    sky->SetColor("_TopColor", kZenith);
    backdrop.AddComponent<engine::MeshFilter>(engine::Mesh::CreateQuad());
    backdrop.AddComponent<engine::MeshRenderer>().SetSharedMaterial(sky);
    backdrop.AddComponent<Gulfway::GradientBackground>();

    engine::GameObject& light = engine::GameObject::Create("Directional Light");
    light.GetTransform().SetEulerAngles({50, 30, 0});
    auto& sun = light.AddComponent<engine::Light>();
    sun.color = engine::Color(1.0f, 0.97f, 0.92f, 1.0f);
    sun.intensity = 1.0f;
    sun.ambient = engine::Color(0.5f, 0.52f, 0.58f, 1.0f);

    // Clear up to the tiles a player reads ahead (about 60 units), gone before the backdrop.
    auto& fog = light.AddComponent<engine::Fog>();
    fog.color = kHorizon;
    fog.startDistance = framings.fogStart;
    fog.endDistance = framings.fogEnd;

    if (holder) {
        auto& framing = holder->AddComponent<Gulfway::TowerFraming>();
        framing.camera = cam;
        framing.top = tower.top;
        framing.base = tower.base;
        framing.fog = fog;
        framing.fogStart = framings.fogStart;
        framing.fogEnd = framings.fogEnd;
        framing.startOffset = framings.startOffset;
        // The HUD takes the top quarter of a portrait screen: the head stays a little below it.
        framing.topLine = 0.3f;
        framing.bottomLine = -0.8f;
    }
    return camera;
}

} // namespace content

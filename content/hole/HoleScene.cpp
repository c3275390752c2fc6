#include "content/hole/HoleScene.h"

#include <memory>
#include <optional>
#include <string>

#include "content/common/CameraRig.h"
#include "content/common/CanvasParts.h"
#include "content/common/Hud.h"
#include "content/common/LevelFileWatcher.h"
#include "content/common/Parts.h"
#include "content/common/PauseMenu.h"
#include "content/common/Screens.h"
#include "content/common/SoundSet.h"
#include "content/hole/HoleGrowth.h"
#include "content/hole/HoleLayers.h"
#include "content/hole/HoleLevelFile.h"
#include "content/hole/HoleLevelFlow.h"
#include "content/hole/HoleLevels.h"
#include "content/hole/HoleLook.h"
#include "content/hole/HoleRunStats.h"
#include "content/hole/HoleSounds.h"
#include "content/hole/HoleTemplates.h"
#include "content/hole/SwallowPop.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/level/Hole.h"
#include "game/level/InputManager.h"
#include "game/level/Touchpad.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "template/hole/HoleHolder.h"
#include "template/hole/HoleIncreaser.h"
#include "template/hole/HoleLayerChanger.h"
#include "template/hole/HoleMaterialUpdater.h"
#include "template/hole/HoleRotator.h"
#include "template/hole/Magnet.h"
#include "template/obstacles/GameLayers.h"
#include "template/obstacles/ObstacleGenerator.h"
#include "template/settings/GenerationManager.h"
#include "template/track/FinishGenerator.h"
#include "template/track/RoadGenerator.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using Gulfway::GameLayers;

namespace content::hole {
namespace {

// Tuning of the hole (chosen by playing: four or five quick catches grow it for two seconds).
constexpr float kPlayerSpeed = 7.5f;  // world units per second
constexpr float kHoleRadius = 1.5f;   // the ground's cut, world units
constexpr float kMouthRadius = 1.25f; // the catching volume, a little inside the cut
constexpr float kMagnetRadius = 3.2f; // loose crates within this are pulled in
constexpr float kMagnetForce = 0.12f; // impulse per physics step (crates weigh 0.6)
constexpr float kIncreaseCoefficient = 0.2f;
constexpr float kTimeToLose = 1.5f;                     // seconds for a full bar to drain
constexpr float kEffectDuration = 2.0f;                 // seconds of enlargement
constexpr float kRimSpin = 90.0f;                       // degrees per second
const Vector3 kCameraPullBack(0, 4.5f, -3.0f);          // at the most growth: higher and further back
constexpr int kSparkleCount = 24;                       // room for a few catches' sparkles at once
const engine::Color kPopColour(0.42f, 0.22f, 0.95f, 1); // the rim's purple: it reads on the light road

CameraFramings HoleFramings() {
    // Over the road's middle, behind and above the player, the hole in the lower half of the view.
    const Gulfway::CameraState game{.localPosition = {1.5f, 13.0f, -7.0f},
                                    .localRotation = {44, 0, 0},
                                    .fov = 60,
                                    .duration = 0,
                                    .ease = engine::Ease::Linear};
    Gulfway::CameraState won = game;
    won.localPosition = {1.5f, 16.0f, -4.0f};
    won.localRotation = {55, 0, 0};
    won.duration = 1.2f;
    won.ease = engine::Ease::InOutQuad;
    return {.game = game, .fail = game, .succeed = won, .fogStart = 38, .fogEnd = 70};
}

// The steered hole: holder (follows the player's z) > "Hole" (steered across) > the visual
// that grows, carrying the catching volume, the magnet, the pit and the spinning rim.
Gulfway::HoleMaterialUpdater& BuildHole(const HoleLook& look) {
    GameObject& holder = GameObject::Create("HoleHolder");
    holder.AddComponent<Gulfway::HoleHolder>().playerOffsetZ = HoleAhead;

    GameObject& hole = GameObject::Create(HoleObjectName, holder.GetTransform());
    hole.AddComponent<Gulfway::Hole>();
    hole.AddComponent<engine::Rigidbody>().SetIsKinematic(
        true); // its volumes move, so they meet static things too
    auto& feed = hole.AddComponent<Gulfway::HoleMaterialUpdater>();
    feed.radius = kHoleRadius;
    feed.materials = look.GroundMaterials();

    GameObject& visual = GameObject::Create(HoleVisualName, hole.GetTransform());
    auto& grow = visual.AddComponent<Gulfway::HoleIncreaser>();
    grow.increaseCoefficient = kIncreaseCoefficient;
    grow.timeToLose = kTimeToLose;
    grow.effectDuration = kEffectDuration;
    grow.holeMaterial = look.holeInside;
    grow.OnValidate();
    Transform& v = visual.GetTransform();

    // Tall, so stacked cubes above the hole fall in as well as those on the road.
    GameObject& mouth = GameObject::Create("LayerChanger", v);
    mouth.SetLayer(GameLayers::HoleLayerChanger);
    mouth.GetTransform().SetLocalPosition({0, 3.5f, 0});
    mouth.AddComponent<engine::CapsuleCollider>(kMouthRadius, 9.0f).SetIsTrigger(true);
    mouth.AddComponent<Gulfway::HoleLayerChanger>();

    // What a catch shows: sparkles from the mouth and a "+1" over the hole (facing the camera).
    auto& pop = visual.AddComponent<SwallowPop>();
    GameObject& sparkles = GameObject::Create("Sparkles", v);
    sparkles.GetTransform().SetLocalPosition({0, 0.3f, 0});
    auto& burst = Burst(sparkles, look.sparkle, kSparkleCount, 5.0f, 0.3f, 0.5f);
    burst.playOnEnable = false;
    burst.randomSeed = 29; // draws nothing from the game's random
    pop.sparkles = burst;
    for (std::size_t i = 0; i < pop.labels.size(); ++i) {
        engine::Text& label =
            WorldLabel(hole.GetTransform(), "Pop", {0, 1.2f, 0}, {3, 1.5f}, "+1", 140, kPopColour);
        label.GetTransform().Parent()->SetLocalEulerAngles({44, 0, 0});
        pop.labels[i] = label;
    }

    GameObject& magnet = GameObject::Create("Magnet", v);
    magnet.SetLayer(GameLayers::Magnet);
    magnet.AddComponent<engine::SphereCollider>(kMagnetRadius).SetIsTrigger(true);
    magnet.AddComponent<Gulfway::Magnet>().magnetForce = kMagnetForce;

    // The pit: its top just under the road, seen through the cut; what drops in vanishes below.
    Part(v, "Pit", look.cylinder, look.holeInside, {0, -0.56f, 0}, {2 * kHoleRadius, 1, 2 * kHoleRadius});
    GameObject& rim =
        Part(v, "Rim", look.ring, look.holeRim, {0, 0.02f, 0}, {kHoleRadius + 0.25f, 1, kHoleRadius + 0.25f});
    rim.AddComponent<Gulfway::HoleRotator>().rotationSpeed = kRimSpin;
    for (int i = 0; i < 4; ++i) // marks on the rim, so its spin shows
        Part(rim.GetTransform(), "Mark", look.box, look.roadStripe,
             {i % 2 ? 0.0f : (i ? -0.93f : 0.93f), 0.01f, i % 2 ? (i == 1 ? 0.93f : -0.93f) : 0.0f},
             {0.12f, 0.02f, 0.12f});
    return feed;
}

void BuildGround(const HoleLook& look) {
    // One long floor under the whole track: loose crates rest on it beyond the road window.
    GameObject& floor = GameObject::Create("Floor");
    floor.SetLayer(GameLayers::Road);
    floor.GetTransform().SetPosition({RoadCentreX, -0.5f, 900});
    floor.AddComponent<engine::BoxCollider>(Vector3(60, 1, 2000));
    Part(GameObject::Create("Scenery").GetTransform(), "Grass", look.box, look.grass,
         {RoadCentreX, -0.07f, 900}, {120, 0.1f, 2000});
}

void BuildScene(const std::shared_ptr<const HoleLook>& look,
                const std::shared_ptr<Gulfway::GenerationSettings>& settings,
                const engine::TemplateRef& finish) {
    layers::Apply();

    // First, so the coin store has zeroed the balance before the HUD reads it.
    GameObject& managers = GameObject::Create(ManagersName);
    managers.AddComponent<Gulfway::GenerationManager>().generationSettings = settings;
    managers.AddComponent<Gulfway::LevelsManager>();
    managers.AddComponent<Gulfway::CoinManager>();
    auto& gameManager = managers.AddComponent<GameManager>();
    GameObject::Create(names::StickMan); // the flow drives its animator; the hole scene has none

    AddHoleSounds(BuildSoundManager(HoleMusic()));

    GameObject& player = GameObject::Create(names::Player);
    player.AddComponent<Player>().speed = kPlayerSpeed;
    const CameraFramings framings = HoleFramings();
    GameObject& camera = BuildCamera(player.GetTransform(), framings);
    Gulfway::HoleMaterialUpdater& feed = BuildHole(*look);
    BuildGround(*look);

    GameObject& track = GameObject::Create("Track");
    track.AddComponent<Gulfway::RoadGenerator>();
    track.AddComponent<Gulfway::ObstacleGenerator>();
    track.AddComponent<Gulfway::FinishGenerator>().finishPrefab = finish;

    const HudTexts hud = BuildScreens({.title = "HOLE RUN",
                                       .tagline = "swallow everything on the road",
                                       .multiplierCaption = "SWALLOWED",
                                       .coinCaption = "COINS THIS RUN",
                                       .failHint = "you swallowed a bomb",
                                       .store = false,
                                       .stars = true});
    BuildPauseMenu(*hud.canvas, gameManager);
    WireHud(hud);
    // The swallow counter sits over the light road: a dark pill behind it keeps it readable.
    if (engine::Transform* screen = hud.txtScore ? hud.txtScore->GetTransform().Parent() : nullptr) {
        GameObject& pill = parts::Node(*screen, "CounterPill", parts::Top, {0, -400}, {260, 130});
        parts::AddPanel(pill, engine::Color(0.1f, 0.08f, 0.25f, 0.7f), 65);
        pill.GetTransform().SetSiblingIndex(hud.txtScore->GetTransform().GetSiblingIndex());
    }

    GameObject& run = GameObject::Create(RunStatsName);
    auto& stats = run.AddComponent<HoleRunStats>();
    stats.txtScore = hud.txtScore;
    stats.txtSwallowed = hud.successMultiplierText;
    stats.txtRunCoins = hud.txtTotalScore;
    stats.txtCoinAmount = hud.txtCoinAmount;
    stats.txtOf = hud.successCaption;
    stats.stars = hud.stars;
    run.AddComponent<HoleLevelFlow>();
    auto& growth = run.AddComponent<HoleGrowth>();
    growth.feed = feed;
    growth.radius = kHoleRadius;
    growth.camera = camera.GetTransform();
    growth.cameraAt = framings.game.localPosition;
    growth.pullBack = kCameraPullBack;

    Gulfway::Touchpad& pad = AddTouchpad(*hud.canvas);
    GameObject::Create("InputManager").AddComponent<Gulfway::InputManager>().touchpad = pad;
}

// A changed file's sets are built when it is read and swapped into the settings once the run
// ends: the obstacle generator takes its level's sets at the reset.
void WatchLevels(const std::shared_ptr<const HoleLook>& look,
                 const std::shared_ptr<Gulfway::GenerationSettings>& settings,
                 const std::vector<std::filesystem::path>& watched) {
    using Sets = std::vector<engine::TemplateRef>;
    auto pending = std::make_shared<std::vector<std::optional<Sets>>>(watched.size());
    auto stage = [look, pending](const std::filesystem::path& file, std::size_t slot) -> std::string {
        auto level = ReadHoleLevel(file);
        if (!level) return level.Error();
        if (const auto problems = HoleLevelProblems(level.Value()); !problems.empty())
            return file.string() + ": " + problems.front();
        Sets sets;
        for (const HoleSet& set : level.Value().sets)
            sets.push_back(BuildSet(look, set));
        (*pending)[slot] = std::move(sets);
        return {};
    };
    auto apply = [settings, pending] {
        for (std::size_t slot = 0; slot < pending->size() && slot < settings->levels.size(); ++slot)
            if (auto& sets = (*pending)[slot]) {
                settings->levels[slot].obstaclesPrefabs = std::move(*sets);
                sets.reset();
            }
    };
    GameObject::Create("LevelWatcher").AddComponent<LevelFileWatcher>().Watch(watched, stage, apply);
}

} // namespace

void Register(const std::vector<HoleLevel>& levels, std::vector<std::filesystem::path> watched) {
    auto look = MakeLook();
    RegisterPoolTemplates(look);
    auto settings = MakeSettings(look, levels.empty() ? BuiltInHoleLevels() : levels);
    auto finish = FinishTemplate(look);
    engine::SceneManager::Register(SceneName, [look, settings, finish, watched = std::move(watched)] {
        BuildScene(look, settings, finish);
        if (!watched.empty()) WatchLevels(look, settings, watched);
    });
}

HoleFigures CurrentFigures() {
    HoleFigures figures;
    GameObject* run = GameObject::Find(RunStatsName);
    const HoleRunStats* stats = run ? run->GetComponent<HoleRunStats>() : nullptr;
    if (!stats) return figures;
    figures.present = true;
    figures.swallowed = stats->swallowed;
    figures.runCoins = stats->runCoins;
    if (GameObject* visual = GameObject::Find(HoleVisualName)) {
        figures.holeScale = visual->GetTransform().LocalScale().x;
        if (auto* grow = visual->GetComponent<Gulfway::HoleIncreaser>())
            figures.holeProgress = grow->currentProgress;
    }
    figures.progress = Gulfway::LevelsManager::GetLevelProgress();
    return figures;
}

} // namespace content::hole

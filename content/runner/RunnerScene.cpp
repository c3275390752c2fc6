/*
 * Registers the runner scene as a closure that keeps the look and the level images, and builds the
 * scene from them when the closure runs. BuildScene is mostly wiring: the runner, the tile pools
 * and the screens are built elsewhere, and the references they return are copied into the object
 * manager, the UI, the loader and the camera. Its order matters, since the pools need the steered
 * hole, the UI needs the pools' holders, and the warm-up takes a loader that has been filled in.
 */
#include "content/runner/RunnerScene.h"

#include "content/common/CameraRig.h"
#include "content/common/FramingWatch.h"
#include "content/common/Hud.h"
#include "content/common/Parts.h"
#include "content/common/PauseMenu.h"
#include "content/common/Screens.h"
#include "content/common/SoundSet.h"
#include "content/generated/ObstacleShapes.h"
#include "content/runner/LevelFiles.h"
#include "content/runner/LevelWatcher.h"
#include "content/runner/PoolWarmUp.h"
#include "content/runner/RunnerEffects.h"
#include "content/runner/RunnerEnemies.h"
#include "content/runner/RunnerLayers.h"
#include "content/runner/RunnerMusic.h"
#include "content/runner/RunnerPlayer.h"
#include "content/runner/RunnerTiles.h"
#include "content/runner/levels/LevelSource.h"
#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/common/UI.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/level/InputManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/Separator.h"
#include "game/level/Touchpad.h"
#include "game/stack/BorderKiller.h"
#include "game/stack/TurnWindow.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"
#include "template/settings/GenerationManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content::runner {
namespace {

using Levels = std::vector<std::shared_ptr<const engine::Texture>>;

// Gives the settings one default entry for each level image. The list is resized before
// OnValidate, so the validation sees the final count.
std::shared_ptr<const Gulfway::GenerationSettings> MakeSettings(std::size_t levelCount) {
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "RunnerGenerationSettings";
    settings->levels.resize(levelCount);
    settings->OnValidate();
    return settings;
}

// The road's sides: static volumes along its whole length that take back tiles pushed off it.
void BuildBorders() {
    // The two are 7.1 to either side of the road's middle at 1.5. Their inner faces at -5.1 and
    // 8.1 stand 0.6 outside the outer lanes' edges at -4.5 and 7.5.
    for (const auto& [name, x] : {std::pair{"BorderLeft", -5.6f}, std::pair{"BorderRight", 8.6f}}) {
        GameObject& border = GameObject::Create(name);
        border.SetLayer(layers::Volume);
        // Centred at 330 and 760 long, each border runs from z = -50 to 710; a longer road needs
        // both numbers changed.
        border.GetTransform().SetPosition({x, 1.0f, 330.0f});
        border.AddComponent<engine::BoxCollider>(Vector3(1, 2, 760)).SetIsTrigger(true);
        border.AddComponent<BorderKiller>();
    }
}

void BuildScene(const SceneLook& look, const Levels& levels) {
    // Set before any collider exists, so none is created under another collision matrix.
    layers::Apply();

    // Created first: the level and the balance are there before anything reads them.
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<Gulfway::GenerationManager>().generationSettings = MakeSettings(levels.size());
    managers.AddComponent<Gulfway::LevelsManager>();
    managers.AddComponent<Gulfway::CoinManager>();
    auto& gameManager = managers.AddComponent<GameManager>();
    GameObject::Create(names::Temp);
    GameObject::Create(names::Bullets);
    GameObject::Create(names::Separator).AddComponent<Separator>();

    BuildSoundManager(RunnerMusic());

    const RunnerRig rig = BuildRunner(look);
    auto& objects = GameObject::Create("ObjectManager").AddComponent<ObjectManager>();
    objects.stacks = rig.stacks;
    objects.orvoPlayer = rig.orvoPlayer;

    GameObject& pools = GameObject::Create(PoolsName);
    // The hole is passed as the steered object that carries the floating "+1" and "-1" holders, so
    // the runner has to be built before the pools.
    const TileHolders holders = DefineTilePools(look, pools.GetTransform(), *rig.hole);
    BuildBorders();
    // Wide enough that a view from the side (the win's) meets the fog before the ground's edge.
    Part(GameObject::Create("Scenery").GetTransform(), "Ground", look.box, look.ground, {1.5f, -0.5f, 300},
         {600, 0.1f, 800});

    HudTexts hud = BuildScreens({.scoreCaption = "HITS",
                                 .failLines = {"an obstacle took your last cube", "you ran into a wall",
                                               "your tower sank in the water", "you ran off the road"}});
    BuildPauseMenu(*hud.canvas, gameManager);
    UI& ui = WireHud(hud);
    ui.poolTransform = pools.GetTransform();
    ui.cubesHolder = holders.cubes;
    // coinsHolder and coinHolder get the same transform, and so do wallStackHolders and wallStacks
    // below; change each pair together.
    ui.coinsHolder = holders.coins;
    ui.coinHolder = holders.coins;
    ui.finishMultipliersHolder = holders.finishMultipliers;
    ui.finishHolder = holders.finish;
    ui.wallStackHolders = holders.wallStacks;
    ui.wallStacks = holders.wallStacks;
    ui.SeparatorHolders = holders.separators;
    ui.RoadBlockHolders = holders.roadBlocks;
    ui.WaterBlockHolders = holders.waterBlocks;
    ui.stickMan = rig.stickMan;

    Gulfway::Touchpad& pad = AddTouchpad(*hud.canvas);
    GameObject::Create("InputManager").AddComponent<Gulfway::InputManager>().touchpad = pad;

    auto& loader = GameObject::Create(names::LevelLoader).AddComponent<LevelLoader>();
    loader.GetGameObject().AddComponent<TurnWindow>(); // the coins far from the camera stop turning
    // White gets an entry with a null template, so the colour is listed but has nothing to copy.
    loader.colorToPrefab.push_back({engine::Color32(255, 255, 255, 255), nullptr});
    // Copies the list of pointers, not the images: the registered closure keeps its own list for
    // the next time the scene is built.
    loader.levels = levels;
    loader.playerStack = MakeTowerCubeTemplate(look);
    loader.finishMaterials = look.finishMaterials;
    loader.finishColors = look.finishColors;
    const auto& walls = WallStackColors();
    loader.wallStackColors.assign(walls.begin(), walls.end());
    // Called once the loader's levels, templates and colours are set, because the warm-up is given
    // the loader.
    WarmTilePools(pools, loader);

    Transform* head = rig.stickMan->Find("Head");
    GameObject& camera = BuildCamera(*rig.player, RunnerFramings(), {.top = head, .base = rig.hole});
    // After the camera's framing, so it judges the picture each frame draws.
    auto& watch = camera.AddComponent<FramingWatch>();
    watch.head = head;
    Transform& canvas = *hud.canvas;
    std::size_t i = 0;
    // The index moves on only when an element is found, so a missing one leaves no gap in the
    // list. The call to at() keeps the writes within its bounds.
    for (const char* element : {"CoinCounter", "PauseMenu/PauseButton", "Screens/GameScreen/LevelBar",
                                "Screens/GameScreen/txtScore"})
        if (Transform* t = canvas.Find(element)) watch.hud.at(i++) = t->GetGameObject();
    // Comes after BuildRunner because the effects are attached using the rig.
    BuildEffects(look, rig);
}

} // namespace

// Appends the image and its path in the same pass, so entry i of one belongs to entry i of the
// other if the caller's list starts empty. A null loaded means the caller does not want the paths.
Levels LoadLevelImages(const std::filesystem::path& folder, std::vector<std::filesystem::path>* loaded) {
    std::vector<std::string> skipped;
    Levels levels;
    for (auto& level : LoadLevelFolder(folder, skipped)) {
        levels.push_back(std::move(level.image));
        if (loaded) loaded->push_back(std::move(level.path));
    }
    // The loader collects its reasons for skipping files, and they are logged here after the good
    // levels have been gathered.
    for (const std::string& why : skipped)
        engine::Debug::LogError("level image skipped: " + why);
    return levels;
}

void Register(Levels levels, std::vector<std::filesystem::path> watched) {
    // Shared, so copies of the scene closure refer to one look instead of duplicating it.
    auto look = std::make_shared<const SceneLook>(MakeSceneLook());
    RegisterEnemyTemplates(*look);
    // The generated shapes belong to the game's content; RegisterAll has made them unless a test
    // registers this scene alone.
    if (!engine::Resources::Has(generated::TorusPath)) generated::RegisterObstacleShapes();
    // The closure owns the images and paths from here on. It passes the images by const reference
    // and never moves them out, so it can build the scene more than once.
    engine::SceneManager::Register(SceneName,
                                   [look, levels = std::move(levels), watched = std::move(watched)] {
                                       BuildScene(*look, levels);
                                       // Watching begins after the scene is built, so the loader
                                       // already exists by then.
                                       if (!watched.empty()) WatchLevelImages(watched);
                                   });
}

} // namespace content::runner

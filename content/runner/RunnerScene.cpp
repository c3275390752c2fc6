#include "content/runner/RunnerScene.h"

#include <algorithm>

#include "content/runner/RunnerCamera.h"
#include "content/runner/RunnerScreens.h"
#include "content/runner/SkinMaterials.h"
#include "game/audio/SoundManager.h"
#include "game/flow/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/Player.h"
#include "game/level/Hole.h"
#include "game/level/InputManager.h"
#include "game/level/LevelLoader.h"
#include "game/level/ObjectManager.h"
#include "game/level/PlayerController.h"
#include "game/level/Separator.h"
#include "game/level/Touchpad.h"
#include "game/level/UI.h"
#include "game/shooting/GunController.h"
#include "game/stack/GameOverManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderer.h"
#include "platform/storage/PngDecoder.h"
#include "platform/ui/Image.h"
#include "template/settings/GenerationManager.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace content::runner {
namespace {

std::vector<std::shared_ptr<const engine::Texture>>& Levels() {
    static std::vector<std::shared_ptr<const engine::Texture>> levels;
    return levels;
}

std::shared_ptr<const Gulfway::GenerationSettings> MakeSettings(std::size_t levelCount) {
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "RunnerGenerationSettings";
    settings->levels.resize(levelCount);
    settings->OnValidate();
    return settings;
}

engine::TemplateRef BoxTemplate(const char* name, Vector3 size, const engine::MaterialPtr& material) {
    auto mesh = engine::Mesh::CreateBox(size);
    return std::make_shared<engine::Template>(name, [mesh, material](GameObject& root) {
        root.AddComponent<engine::MeshFilter>(mesh);
        root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    });
}

void BuildScene() {
    GameObject& managers = GameObject::Create("Managers");
    managers.AddComponent<Gulfway::GenerationManager>().generationSettings = MakeSettings(Levels().size());
    managers.AddComponent<Gulfway::LevelsManager>();
    managers.AddComponent<Gulfway::CoinManager>();
    managers.AddComponent<GameManager>();
    GameObject::Create("_TEMP_");

    GameObject& soundObject = GameObject::Create("SoundManager");
    auto& sound = soundObject.AddComponent<SoundManager>();
    sound.source = soundObject.AddComponent<engine::AudioSource>();

    // The runner: Player (moves along z) > Hole (steers along x) > tower root.
    GameObject& player = GameObject::Create("Player");
    player.GetTransform().SetPosition({0, 0.5f, 0});
    player.AddComponent<Player>().speed = 12;
    GameObject& hole = GameObject::Create("Hole", player.GetTransform());
    hole.AddComponent<Gulfway::Hole>();
    hole.AddComponent<GunController>();
    hole.AddComponent<PlayerController>();
    GameObject& stacks = GameObject::Create("Stacks", hole.GetTransform());
    GameObject& orvo = GameObject::Create("OrvoPlayer");
    GameObject& stickMan = GameObject::Create("StickMan", orvo.GetTransform());
    stickMan.AddComponent<engine::Animator>();
    GameObject::Create("GameOver", hole.GetTransform()).AddComponent<GameOverManager>();
    GameObject::Create("Separator").AddComponent<Separator>();
    GameObject::Create("Bullets");

    auto& objects = GameObject::Create("ObjectManager").AddComponent<ObjectManager>();
    objects.stacks = stacks.GetTransform();
    objects.orvoPlayer = orvo.GetTransform();

    // Tile holders under the pool transform, so the player's reset finds every lent tile.
    GameObject& pools = GameObject::Create("Pools");
    GameObject& cubes = GameObject::Create("CubesHolder", pools.GetTransform());
    GameObject& coins = GameObject::Create("CoinsHolder", pools.GetTransform());
    GameObject& road = GameObject::Create("RoadBlocks", pools.GetTransform());
    const auto& skins = GetSkinMaterials();
    engine::ObjectPool::Define({"RoadBlocksHolder", BoxTemplate("RoadBlock", {3, 0.4f, 3}, skins.hole), road.GetTransform()});
    engine::ObjectPool::Define(
        {"Cubes", BoxTemplate("Cube", {1, 1, 1}, std::make_shared<engine::Material>()), cubes.GetTransform()});

    HudTexts hud = BuildScreens();
    auto& ui = GameObject::Create("UI").AddComponent<UI>();
    ui.poolTransform = pools.GetTransform();
    ui.cubesHolder = cubes.GetTransform();
    ui.coinsHolder = coins.GetTransform();
    ui.stickMan = stickMan.GetTransform();
    ui.txtScore = hud.txtScore;
    ui.txtCoinAmount = hud.txtCoinAmount;
    ui.txtTotalScore = hud.txtTotalScore;
    ui.successMultiplierText = hud.successMultiplierText;
    ui.successCoinAmount = hud.successCoinAmount;

    // The touch pad: a clear full-screen surface under every screen.
    GameObject& padObject = GameObject::Create("Touchpad", *hud.canvas);
    padObject.SetLayer(5);
    padObject.GetTransform().SetAsFirstSibling();
    dynamic_cast<engine::RectTransform&>(padObject.GetTransform()).SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    padObject.AddComponent<engine::Image>().SetColor(engine::Color(0, 0, 0, 0));
    auto& pad = padObject.AddComponent<Gulfway::Touchpad>();
    GameObject::Create("InputManager").AddComponent<Gulfway::InputManager>().touchpad = pad;

    auto& loader = GameObject::Create("_LEVEL_LOADER").AddComponent<LevelLoader>();
    loader.colorToPrefab.push_back({engine::Color32(255, 255, 255, 255), nullptr});
    loader.levels = Levels();
    loader.playerStack = BoxTemplate("PlayerStack", {1.5f, 0.5f, 1.5f}, skins.ball);

    BuildCamera(player.GetTransform());
}

} // namespace

std::vector<std::shared_ptr<const engine::Texture>> LoadLevelImages(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    if (ec) engine::Debug::LogError("cannot list level images in " + folder.string() + ": " + ec.message());
    std::sort(files.begin(), files.end());
    std::vector<std::shared_ptr<const engine::Texture>> levels;
    for (const auto& file : files) {
        auto decoded = engine::PngDecoder::DecodeFile(file);
        if (!decoded) {
            engine::Debug::LogError("level image skipped: " + decoded.Error());
            continue;
        }
        levels.push_back(std::move(decoded).Value());
    }
    return levels;
}

void Register(std::vector<std::shared_ptr<const engine::Texture>> levels) {
    Levels() = std::move(levels);
    engine::SceneManager::Register(SceneName, BuildScene);
}

} // namespace content::runner

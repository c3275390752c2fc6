// SceneModule: one game of the build as the executable and the level tool see it. Each game
// describes itself once, in its own folder (content/<game>/<Game>Module.cpp); content::Modules()
// (content/Content.h) lists them, and the app and the tool iterate that list and name no scene.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/common/LevelKit.h"
#include "content/common/SceneBot.h"
#include "platform/core/Color.h"
#include "platform/input/Input.h"
#include "platform/storage/JsonWriter.h"

namespace content {

/// What the scene chooser shows of a scene (a scene with no title is not listed).
struct SceneCard {
    std::string scene;
    std::string title;
    std::string line;
    engine::Color color = engine::Color(0.2f, 0.55f, 0.95f, 1);
};

/// What a module's registration is handed.
struct ContentOptions {
    /// Folder of the shipped assets (level images, ...).
    std::filesystem::path assetsDir;
    /// Level images to play instead of the shipped ones (file-name order); empty = shipped.
    std::filesystem::path levelsDir;
    /// Level files changed on disk while the game runs are read again (at the next reset).
    bool watchLevels = false;
    /// Every listed scene's card, in the modules' order (for the chooser).
    std::vector<SceneCard> cards;
};

struct SceneModule {
    /// The scene's name: `--scene NAME`, the chooser's buttons, SceneManager::LoadScene.
    std::string name;
    /// The chooser's card; an empty title keeps the scene off the chooser.
    SceneCard card;
    /// Registers the scene's builder and its resources (templates by path) with the engine;
    /// returns how many levels of `ContentOptions::levelsDir` it plays (0 for none).
    std::function<std::size_t(const ContentOptions&)> registerScene;
    /// The autoplay bot, playing through the input a finger makes, as the choice asks.
    std::function<std::unique_ptr<SceneBot>(engine::InputSystem&, const BotChoice&)> makeBot;
    /// Writes the scene's record into the report (`json.Field(name, record)`); null: none.
    std::function<void(engine::JsonWriter&)> writeRecord;
    /// The scene's progress folder inside the data folder ("" for the data folder itself).
    std::filesystem::path progressFolder;
    /// The scene's levels as the level tool checks, previews and playtests them; null: none.
    std::shared_ptr<const LevelKit> levels;
};

} // namespace content

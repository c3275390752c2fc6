/*
 * Describes the hole game to the program as one SceneModule value: menu card, scene registration,
 * bot, report record and level kit. Registration does the real work: it chooses a level folder,
 * loads it, logs what was skipped and passes the levels on to Register.
 */
#include "content/hole/HoleModule.h"

#include "content/common/LevelFileWatcher.h"
#include "content/hole/HoleBot.h"
#include "content/hole/HoleLevelKit.h"
#include "content/hole/HoleRecord.h"
#include "content/hole/HoleScene.h"
#include "platform/core/Debug.h"

namespace content::hole {

SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "HOLE",
                 .line = "swallow the road, grow the hole",
                 .color = engine::Color(0.47f, 0.32f, 0.95f, 1)},
        .registerScene = [](const ContentOptions& options) -> std::size_t {
            // A --levels folder of hole files plays instead of the shipped ones.
            std::vector<std::string> skipped;
            // The given folder counts only if it holds level files with "sets"; otherwise the
            // shipped folder under the assets is played.
            const bool given = !options.levelsDir.empty() && HoldsDataLevels(options.levelsDir, "sets");
            const std::filesystem::path folder = given ? options.levelsDir : options.assetsDir / LevelsFolder;
            auto levels = LoadHoleLevels(folder, skipped);
            for (const std::string& why : skipped)
                engine::Debug::LogError("hole level: " + why);
            if (levels.empty())
                engine::Debug::LogError("no hole level file could be played; the built-in levels play");
            // Stays empty unless watching was asked for, and is moved into Register below.
            std::vector<std::filesystem::path> watched;
            if (options.watchLevels) {
                engine::Debug::Log("watching the hole level files of " + folder.string());
                watched = WatchedDataLevelFiles(folder, levels.size());
            }
            Register(levels, std::move(watched));
            // Reports a count only for a given folder; 0 means the shipped levels were used.
            return given ? levels.size() : 0;
        },
        .makeBot = [](engine::InputSystem& input, const BotChoice& choice) -> std::unique_ptr<SceneBot> {
            return std::make_unique<HoleBot>(input, choice);
        },
        .writeRecord = [](engine::JsonWriter& json) { json.Field("hole", ReadHoleRecord()); },
        .progressFolder = "hole",
        .levels = std::make_shared<HoleLevelKit>(),
    };
}

} // namespace content::hole

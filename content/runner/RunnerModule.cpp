/*
 * Describes the runner to the program as a set of values and callbacks. The registerScene callback
 * picks the level folder, loads its images, hands them to Register and returns how many there
 * were, while makeBot supplies a bot for the scene.
 */
#include "content/runner/RunnerModule.h"

#include "content/common/CanvasParts.h"
#include "content/runner/RunnerBot.h"
#include "content/runner/RunnerScene.h"
#include "content/runner/levels/RunnerLevelKit.h"
#include "platform/core/Debug.h"

namespace content::runner {

SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "STACK RUN",
                 .line = "grow the tower, reach the finish",
                 .color = parts::kOrange},
        .registerScene = [](const ContentOptions& options) -> std::size_t {
            // A levels folder given in the options wins; otherwise the levels come from "levels"
            // under the assets folder.
            const std::filesystem::path folder =
                options.levelsDir.empty() ? options.assetsDir / "levels" : options.levelsDir;
            std::vector<std::filesystem::path> files;
            auto levels = LoadLevelImages(folder, &files);
            // An empty --levels folder is the executable's error to report (exit 2).
            if (levels.empty() && options.levelsDir.empty())
                engine::Debug::LogError("no level image in " + folder.string() +
                                        "; the runner plays an empty road");
            if (options.watchLevels) engine::Debug::Log("watching the level images of " + folder.string());
            // Counted before the next line moves the images away.
            const std::size_t count = levels.size();
            // The files go along only when watching is on. Otherwise the list is empty, which the
            // scene takes as no watching.
            Register(std::move(levels), options.watchLevels ? std::move(files) : decltype(files){});
            return count;
        },
        .makeBot = [](engine::InputSystem& input, const BotChoice& choice) -> std::unique_ptr<SceneBot> {
            return std::make_unique<RunnerBot>(input, choice);
        },
        // The runner's figures are the report's own (phase, level, coins, texts, tower).
        .writeRecord = nullptr,
        .progressFolder = {},
        .levels = std::make_shared<RunnerLevelKit>(),
    };
}

} // namespace content::runner

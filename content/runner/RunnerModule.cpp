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
        .registerScene =
            [](const ContentOptions& options) {
                const std::filesystem::path folder =
                    options.levelsDir.empty() ? options.assetsDir / "levels" : options.levelsDir;
                std::vector<std::filesystem::path> files;
                auto levels = LoadLevelImages(folder, &files);
                if (levels.empty())
                    engine::Debug::LogError("no level image in " + folder.string() +
                                            "; the runner plays an empty road");
                if (options.watchLevels)
                    engine::Debug::Log("watching the level images of " + folder.string());
                Register(std::move(levels), options.watchLevels ? std::move(files) : decltype(files){});
            },
        .makeBot = [](engine::InputSystem& input) -> std::unique_ptr<SceneBot> {
            return std::make_unique<RunnerBot>(input);
        },
        // The runner's figures are the report's own (phase, level, coins, texts, tower).
        .writeRecord = nullptr,
        .progressFolder = {},
        .levels = std::make_shared<RunnerLevelKit>(),
    };
}

} // namespace content::runner

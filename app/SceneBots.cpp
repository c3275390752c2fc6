#include "app/SceneBots.h"

#include <cctype>
#include <string>

#include "app/AutoplayBot.h"
#include "app/ChooserBot.h"
#include "app/CourseBot.h"
#include "app/HoleBot.h"
#include "content/course/CourseScene.h"
#include "content/hole/HoleScene.h"
#include "content/runner/RunnerScene.h"
#include "game/common/Names.h"

namespace stackrun {

std::unique_ptr<SceneBot> MakeSceneBot(std::string_view scene, engine::InputSystem& input) {
    // one line per scene with a bot of its own goes here
    if (scene == content::hole::SceneName) return std::make_unique<HoleBot>(input);
    if (scene == content::course::SceneName) return std::make_unique<CourseBot>(input);
    return std::make_unique<AutoplayBot>(input);
}

std::unique_ptr<SceneBot> MakeSceneBot(std::string_view scene, engine::InputSystem& input,
                                       engine::UiSystem& ui) {
    if (scene == names::MainScene) return std::make_unique<ChooserBot>(input, ui);
    return MakeSceneBot(scene, input);
}

std::filesystem::path SceneDataFolder(const std::filesystem::path& dataDir, std::string_view scene) {
    if (scene == content::runner::SceneName || scene == names::MainScene) return dataDir;
    std::string folder(scene);
    for (char& c : folder)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return dataDir / folder;
}

} // namespace stackrun

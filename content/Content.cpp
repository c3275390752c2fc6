#include "content/Content.h"

#include <cstdlib>

#include "content/course/CourseScene.h"
#include "content/generated/ObstacleShapes.h"
#include "content/hole/HoleScene.h"
#include "content/menu/Menu.h"
#include "content/runner/RunnerScene.h"
#include "game/common/Names.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace content {

std::filesystem::path DefaultAssetsDir() {
    if (const char* source = std::getenv("STACKRUN_SOURCE_DIR"); source && *source)
        return std::filesystem::path(source) / "assets";
    return std::filesystem::current_path() / "assets";
}

std::vector<std::string> SceneNames() {
    return {runner::SceneName, hole::SceneName, course::SceneName, names::MainScene};
}

std::size_t RegisterAll(const ContentOptions& options) {
    const std::filesystem::path assets = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
    // The application's data folder ("<data>/KPX/BlackStatic.png") is the shipped assets folder (the
    // executable sets it too; tools and benchmarks come through here only).
    engine::Application::SetDataPath(assets.string());
    generated::RegisterObstacleShapes();
    const std::filesystem::path levelsDir = options.levelsDir.empty() ? assets / "levels" : options.levelsDir;
    auto levels = runner::LoadLevelImages(levelsDir);
    if (levels.empty() && options.levelsDir.empty())
        engine::Debug::LogError("no level image in " + levelsDir.string() +
                                "; the runner plays an empty road");
    const std::size_t count = levels.size();
    runner::Register(std::move(levels));
    hole::Register();
    course::Register();
    menu::RegisterMainScene();
    return count;
}

} // namespace content

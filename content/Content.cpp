#include "content/Content.h"

#include <cstdlib>

#include "content/course/CourseModule.h"
#include "content/generated/ObstacleShapes.h"
#include "content/hole/HoleModule.h"
#include "content/menu/MenuModule.h"
#include "content/runner/RunnerModule.h"
#include "platform/core/Time.h"

namespace content {

const std::vector<SceneModule>& Modules() {
    // One line a game (clang-format would pack five or more into columns).
    // clang-format off
    static const std::vector<SceneModule> modules = {
        runner::Module(),
        hole::Module(),
        course::Module(),
        menu::Module(),
    };
    // clang-format on
    return modules;
}

const SceneModule* FindModule(std::string_view scene) {
    for (const SceneModule& module : Modules())
        if (module.name == scene) return &module;
    return nullptr;
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    for (const SceneModule& module : Modules())
        names.push_back(module.name);
    return names;
}

std::vector<SceneCard> ChooserCards() {
    std::vector<SceneCard> cards;
    for (const SceneModule& module : Modules())
        if (!module.card.title.empty()) cards.push_back(module.card);
    return cards;
}

std::filesystem::path DefaultAssetsDir() {
    // A variable that is set but empty counts as unset. With STACKRUN_SOURCE_DIR=/src the result
    // is /src/assets.
    if (const char* source = std::getenv("STACKRUN_SOURCE_DIR"); source && *source)
        return std::filesystem::path(source) / "assets";
    return std::filesystem::current_path() / "assets";
}

std::size_t RegisterAll(ContentOptions options) {
    if (options.assetsDir.empty()) options.assetsDir = DefaultAssetsDir();
    // The application's data folder ("<data>/KPX/BlackStatic.png") is the shipped assets folder (the
    // executable sets it too; tools and benchmarks come through here only).
    engine::Application::SetDataPath(options.assetsDir.string());
    generated::RegisterObstacleShapes();
    options.cards = ChooserCards();
    std::size_t levels = 0;
    for (const SceneModule& module : Modules())
        levels += module.registerScene(options);
    return levels;
}

} // namespace content

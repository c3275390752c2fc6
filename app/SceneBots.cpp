/*
 * Looks a scene up among the content modules to build its bot or choose its progress folder, with
 * a fallback for each when no module has the name.
 */
#include "app/SceneBots.h"

#include <cctype>
#include <string>

#include "content/Content.h"

namespace stackrun {

std::unique_ptr<content::SceneBot> MakeSceneBot(std::string_view scene, engine::InputSystem& input,
                                                const content::BotChoice& choice) {
    const content::SceneModule* module = content::FindModule(scene);
    if (!module || !module->makeBot) module = &content::Modules().front();
    // The lambda below copies choice but refers to input, so input must outlive any bot that keeps
    // it.
    content::BotChoice forScene = choice;
    // A bot that leads into another scene (the chooser's) plays it with that scene's bot.
    forScene.botFor = [&input, choice](std::string_view other) { return MakeSceneBot(other, input, choice); };
    return module->makeBot(input, forScene);
}

std::filesystem::path SceneDataFolder(const std::filesystem::path& dataDir, std::string_view scene) {
    if (const content::SceneModule* module = content::FindModule(scene))
        return module->progressFolder.empty() ? dataDir : dataDir / module->progressFolder;
    std::string folder(scene);
    // Passing a negative char to tolower is undefined, hence the cast.
    for (char& c : folder)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return dataDir / folder;
}

} // namespace stackrun

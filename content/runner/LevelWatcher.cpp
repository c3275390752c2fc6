/*
 * Swaps edited level images into a running game in two steps. The stage step decodes one file,
 * checks it and parks it in the slot of its level; the apply step later moves the parked images
 * into the loader. Both steps share one vector of slots, so an image that fails never reaches the
 * loader.
 */
#include "content/runner/LevelWatcher.h"

#include <memory>
#include <string>

#include "content/common/LevelFileWatcher.h"
#include "content/runner/LevelFiles.h"
#include "content/runner/levels/LevelCheck.h"
#include "game/level/LevelLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"

namespace content::runner {

void WatchLevelImages(const std::vector<std::filesystem::path>& files) {
    using Pending = std::vector<std::shared_ptr<const engine::Texture>>;
    // Shared ownership keeps the slots alive after this function returns, since both lambdas hold
    // them.
    auto pending = std::make_shared<Pending>(files.size());
    auto stage = [pending](const std::filesystem::path& file, std::size_t slot) -> std::string {
        const int level = static_cast<int>(slot) + 1;
        // Read as a level at load is: a regular file within the limits, refused for what play cannot survive.
        auto decoded = ReadLevel(file, level);
        if (!decoded) return decoded.Error();
        const CheckReport check = CheckImage(*decoded.Value(), file.filename().string(), level);
        if (!check.Passed()) {
            // Only the first finding of severity "error" is quoted; the count covers the rest.
            std::string first;
            for (const auto& finding : check.findings)
                if (first.empty() && finding.severity == "error") first = finding.message;
            return "it does not pass check: " + std::to_string(check.errors) + " errors; " + first;
        }
        (*pending)[slot] = std::move(decoded).Value();
        return {};
    };
    auto apply = [pending] {
        LevelLoader* loader = LevelLoader::_instance.Get();
        if (!loader) return;
        // An empty slot leaves the loader's image as it is, and the move empties the slot, so each
        // staged image is applied once.
        for (std::size_t slot = 0; slot < pending->size() && slot < loader->levels.size(); ++slot)
            if (auto& image = (*pending)[slot]) loader->levels[slot] = std::move(image);
    };
    engine::GameObject::Create("LevelWatcher").AddComponent<LevelFileWatcher>().Watch(files, stage, apply);
}

} // namespace content::runner

/*
 * Packs the course into a SceneModule: plain data plus callbacks that register the scene, make its
 * bot and write its record. Registration picks a level folder, loads and logs it, then hands the
 * list to UseCourseLevels before Register runs.
 */
#include "content/course/CourseModule.h"

#include "content/common/LevelFileWatcher.h"
#include "content/course/CourseBot.h"
#include "content/course/CourseLevelFile.h"
#include "content/course/CourseLevelKit.h"
#include "content/course/CourseRecord.h"
#include "content/course/CourseScene.h"
#include "platform/core/Debug.h"

namespace content::course {

SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "COURSE",
                 .line = "run, jump and dash to the flag",
                 .color = engine::Color(0.3f, 0.82f, 0.42f, 1)},
        .registerScene = [](const ContentOptions& options) -> std::size_t {
            // A --levels folder of course files plays instead of the shipped ones.
            std::vector<std::string> skipped;
            // An empty levelsDir, or one that fails the "pieces" test, falls back to the assets
            // folder.
            const bool given = !options.levelsDir.empty() && HoldsDataLevels(options.levelsDir, "pieces");
            const std::filesystem::path folder = given ? options.levelsDir : options.assetsDir / LevelsFolder;
            auto levels = LoadCourseLevels(folder, skipped);
            for (const std::string& why : skipped)
                engine::Debug::LogError("course level: " + why);
            // Only logged here: UseCourseLevels itself swaps an empty list for the built-in
            // levels.
            if (levels.empty())
                engine::Debug::LogError("no course level file could be played; the built-in levels play");
            // Counted while the list is still whole, as it is moved away below. Shipped levels
            // report 0, so only a given folder adds to the count.
            const std::size_t played = given ? levels.size() : 0;
            std::vector<std::filesystem::path> watched;
            if (options.watchLevels) {
                engine::Debug::Log("watching the course level files of " + folder.string());
                // Also needs the list's size before the move.
                watched = WatchedDataLevelFiles(folder, levels.size());
            }
            UseCourseLevels(std::move(levels));
            Register(std::move(watched));
            return played;
        },
        .makeBot = [](engine::InputSystem& input, const BotChoice& choice) -> std::unique_ptr<SceneBot> {
            return std::make_unique<CourseBot>(input, choice);
        },
        .writeRecord = [](engine::JsonWriter& json) { json.Field("course", ReadCourseRecord()); },
        .progressFolder = "course",
        .levels = std::make_shared<CourseLevelKit>(),
    };
}

} // namespace content::course

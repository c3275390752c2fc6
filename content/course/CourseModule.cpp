#include "content/course/CourseModule.h"

#include "content/course/CourseBot.h"
#include "content/course/CourseRecord.h"
#include "content/course/CourseScene.h"

namespace content::course {

SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "COURSE",
                 .line = "run, jump and dash to the flag",
                 .color = engine::Color(0.3f, 0.82f, 0.42f, 1)},
        .registerScene = [](const ContentOptions&) -> std::size_t {
            Register();
            return 0;
        },
        // The course's bot runs, jumps and dashes by its own judgement whatever the choice.
        .makeBot = [](engine::InputSystem& input, const BotChoice&) -> std::unique_ptr<SceneBot> {
            return std::make_unique<CourseBot>(input);
        },
        .writeRecord = [](engine::JsonWriter& json) { json.Field("course", ReadCourseRecord()); },
        .progressFolder = "course",
        .levels = nullptr,
    };
}

} // namespace content::course

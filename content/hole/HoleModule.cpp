#include "content/hole/HoleModule.h"

#include "content/hole/HoleBot.h"
#include "content/hole/HoleRecord.h"
#include "content/hole/HoleScene.h"

namespace content::hole {

SceneModule Module() {
    return {
        .name = SceneName,
        .card = {.scene = SceneName,
                 .title = "HOLE",
                 .line = "swallow the road, grow the hole",
                 .color = engine::Color(0.47f, 0.32f, 0.95f, 1)},
        .registerScene = [](const ContentOptions&) -> std::size_t {
            Register();
            return 0;
        },
        .makeBot = [](engine::InputSystem& input, const BotChoice& choice) -> std::unique_ptr<SceneBot> {
            return std::make_unique<HoleBot>(input, choice);
        },
        .writeRecord = [](engine::JsonWriter& json) { json.Field("hole", ReadHoleRecord()); },
        .progressFolder = "hole",
        .levels = nullptr,
    };
}

} // namespace content::hole

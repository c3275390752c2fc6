/*
 * Describes the chooser as a scene module: registering hands the options' cards to the menu, and
 * the bot made here keeps a reference to the input system, which must therefore outlive it.
 */
#include "content/menu/MenuModule.h"

#include "content/menu/ChooserBot.h"
#include "content/menu/Menu.h"
#include "game/common/Names.h"

namespace content::menu {

SceneModule Module() {
    return {
        .name = names::MainScene,
        .card = {},
        .registerScene = [](const ContentOptions& options) -> std::size_t {
            RegisterMainScene(options.cards);
            return 0;
        },
        .makeBot = [](engine::InputSystem& input, const BotChoice& choice) -> std::unique_ptr<SceneBot> {
            return std::make_unique<ChooserBot>(input, choice);
        },
        .writeRecord = nullptr,
        .progressFolder = {},
        .levels = nullptr,
    };
}

} // namespace content::menu

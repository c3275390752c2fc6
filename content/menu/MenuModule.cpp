#include "content/menu/MenuModule.h"

#include "content/menu/Menu.h"
#include "game/common/Names.h"

namespace content::menu {

SceneModule Module() {
    return {
        .name = names::MainScene,
        .card = {},
        .registerScene = [](const ContentOptions& options) { RegisterMainScene(options.cards); },
        .makeBot = nullptr,
        .writeRecord = nullptr,
        .progressFolder = {},
        .levels = nullptr,
    };
}

} // namespace content::menu

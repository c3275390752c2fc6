// Menu: the scene chooser "MainScene", a button for each game of the build.
#pragma once

#include <vector>

#include "content/common/SceneModule.h"

namespace content::menu {

/// Registers "MainScene": one button for each card, in order.
void RegisterMainScene(std::vector<SceneCard> cards);

} // namespace content::menu

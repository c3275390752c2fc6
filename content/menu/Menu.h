// Menu: what every scene shares around its game: the scene chooser "MainScene" (a button per
// scene of the build), the button on a start screen that opens it, and the pause button with
// its overlay (resume, restart, scenes, sound on or off).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class GameManager;

namespace content::menu {

/// Registers "MainScene": one button for each scene content::SceneNames() lists.
void RegisterMainScene();

/// A small button at the top left of `startScreen` that opens the scene chooser.
void AddSceneChooserButton(engine::Transform& startScreen);

/// The pause button (top left, shown while a run is on) and its overlay, on top of `canvas`;
/// a restart resets `gameManager`. Escape pauses unless `escapePauses` is false (a scene whose
/// Escape means something else).
void BuildPauseMenu(engine::Transform& canvas, engine::Ref<GameManager> gameManager,
                    bool escapePauses = true);

} // namespace content::menu

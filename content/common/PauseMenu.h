// PauseMenu: what every scene shares around its game: the button on a start screen that opens
// the scene chooser, and the pause button with its overlay (resume, restart, scenes, sound on
// or off).
#pragma once

#include <functional>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

class GameManager;

namespace content {

/// A rounded button under `parent` with a centred label; `onClick` runs on a click.
engine::GameObject& LabelledButton(engine::Transform& parent, const char* name, engine::Vector2 anchor,
                                   engine::Vector2 at, engine::Vector2 size, engine::Color color,
                                   const std::string& text, float textSize, std::function<void()> onClick);

/// A small button at the top left of `startScreen` that opens the scene chooser.
void AddSceneChooserButton(engine::Transform& startScreen);

/// The pause button (top left, shown while a run is on) and its overlay, on top of `canvas`;
/// a restart resets `gameManager`. Escape pauses unless `escapePauses` is false (a scene whose
/// Escape means something else).
void BuildPauseMenu(engine::Transform& canvas, engine::Ref<GameManager> gameManager,
                    bool escapePauses = true);

} // namespace content

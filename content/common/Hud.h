// Hud: the wiring every scene does around the shared screens: the UI reference holder with the
// HUD's texts, and the touch pad under every screen.
#pragma once

#include "content/common/Screens.h"
#include "game/common/UI.h"
#include "game/level/Touchpad.h"
#include "platform/core/Transform.h"

namespace content {

/// The scene's UI reference holder (a root object "UI") with the screens' texts wired in.
UI& WireHud(const HudTexts& hud);

/// The touch pad: a clear full-screen surface that is the first child of `canvas`, under every
/// screen, so buttons take presses before it.
Gulfway::Touchpad& AddTouchpad(engine::Transform& canvas);

} // namespace content

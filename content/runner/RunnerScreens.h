// The runner's screen-space canvas: the HUD texts the game writes into, the start, in-game,
// fail and succeed screens under a CanvasManager, and the store.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace content::runner {

/// What the scene wires into its UI reference holder.
struct HudTexts {
    engine::Ref<engine::Transform> canvas; ///< the canvas root (a root object named "Canvas")
    engine::Ref<engine::RichText> txtScore;
    engine::Ref<engine::RichText> txtCoinAmount;
    engine::Ref<engine::RichText> txtTotalScore;
    engine::Ref<engine::RichText> successMultiplierText;
    engine::Ref<engine::RichText> successCoinAmount;
};

/// Builds the canvas and everything on it. The touch pad is added by the scene as the
/// canvas's first child, under every screen, so buttons take presses before it.
HudTexts BuildScreens();

} // namespace content::runner

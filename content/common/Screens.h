// Screens: the screen-space canvas every scene shares (portrait, 1080 x 1920 reference): the HUD
// coin counter, the start, in-game, fail and succeed screens and the store under a CanvasManager,
// and the skin manager the store sells from (the hole scene shares them with its own words).
#pragma once

#include <array>

#include "content/common/LevelStars.h"
#include "game/screens/Game.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace content {

/// What the scene wires into its UI reference holder.
struct HudTexts {
    engine::Ref<engine::Transform> canvas;               ///< the canvas root (a root object named "Canvas")
    engine::Ref<engine::RichText> txtScore;              ///< on the in-game screen
    engine::Ref<engine::RichText> txtCoinAmount;         ///< the HUD coin counter, always shown
    engine::Ref<engine::RichText> txtTotalScore;         ///< the succeed screen's coin panel
    engine::Ref<engine::RichText> successMultiplierText; ///< the succeed screen's multiplier panel
    engine::Ref<engine::RichText> successCoinAmount;     ///< the coin panel's caption
    engine::Ref<engine::Text> successCaption;            ///< the words under the big number
    engine::Ref<engine::RichText> successPayoutText; ///< how the pay-out was made (its words by the scene)
    engine::Ref<Gulfway::UI::Game> game;             ///< the in-game screen (its progress bar)
    engine::Ref<LevelStars> stars;                   ///< the succeed screen's stars (if asked for)
};

/// The words a scene puts on the shared screens, and whether it has the store.
struct ScreenTexts {
    const char* title = "STACK RUN";
    const char* tagline = "grow the tower, reach the finish";
    const char* multiplierCaption = "MULTIPLIER";   ///< under the succeed screen's big number
    const char* coinCaption = "TOTAL COINS";        ///< under the succeed screen's coin count
    const char* failHint = "your tower fell apart"; ///< under the fail screen's title
    const char* scoreCaption = nullptr;             ///< what the in-game centre number counts
    /// The line under it when the runner broke, by BreakCause: an obstacle took the last cube,
    /// a wall, the water, off the road (nullptr: failHint).
    std::array<const char*, 4> failLines{};
    bool store = true;  ///< the store, its button and the skins
    bool coins = true;  ///< the HUD coin counter and the succeed screen's coins (else its best line only)
    bool score = true;  ///< the in-game screen's score under the level bar
    bool stars = false; ///< stars over the succeed screen's panel and the level's best under it
};

/// Builds the canvas and everything on it, and a root object "Skins" with the SkinManager and
/// SkinChanger. The touch pad is added by the scene as the canvas's first child, under every
/// screen, so buttons take presses before it; screens are no hit targets except their
/// buttons and the store's backdrop (a press in the store never starts a run).
HudTexts BuildScreens(const ScreenTexts& texts = {});

} // namespace content

// Succeed: the succeed screen, shown when a level is won and hidden at the reset. The
// background darkens from 2 s, the multiplier panel pops in at 2.5 s, the coin panel at 3 s,
// and once it is in (3.4 s) the tap-to-continue hint grows and pulses while the HUD's coin
// counter counts up to the balance, so the pay-out is seen going in. The next button stays
// at scale 0.
//
// Notes:
//  - The panel tweens belong to no component: they run in game time and would outlive a
//    hide. The reset ends them (and the hint's pulse they start), and so does a new show, so
//    each appearance starts from its fixed values.
#pragma once

#include <array>

#include "framework/Base.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class Succeed : public Torvane::UI::CanvasElement {
public:
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Transform> multiplierPanel;
    engine::Ref<engine::Transform> coinPanel;
    engine::Ref<engine::Transform> nextButton;
    engine::Ref<Torvane::Core::Base> tapToContinue;
    engine::Ref<engine::TextBase> hudCoins; ///< the HUD's coin counter

    void Subscribe() override;
    void Unsubscribe() override;

protected:
    void OnStartShowing() override;

private:
    void OnGamePreReset();
    /// Stops the panel tweens and the hint's pulse where they are.
    void EndAnimations();
    void AnimateTapToContinue();
    void OnCoinPanelShown();
    /// The HUD counter counts from what it shows up to the balance (the pay-out is banked already).
    void CountCoinsIn();

    /// The direct tweens of the latest show.
    std::array<engine::Tween, 6> _panelTweens{};
};

} // namespace Gulfway::UI

/*
 * Plays the win screen as a timed chain. OnStartShowing clears the previous run and puts the parts
 * at their hidden values, then starts delayed tweens. The coin panel's completion leads to
 * OnCoinPanelShown, which starts the hint and the coin count. The direct tweens sit in fixed slots
 * of _panelTweens and the hint's sequences belong to the hint, so EndAnimations has to stop both
 * groups.
 */
#include "game/screens/Succeed.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;
using Torvane::UI::CanvasElement;

namespace Gulfway::UI {

void Succeed::Subscribe() {
    Events::GameSucceed += {this, &CanvasElement::Show};
    Events::GamePreReset += {this, &Succeed::OnGamePreReset};
}

void Succeed::Unsubscribe() {
    Events::GameSucceed -= {this, &CanvasElement::Show};
    Events::GamePreReset -= {this, &Succeed::OnGamePreReset};
}

void Succeed::OnGamePreReset() {
    Hide();
    // Hiding alone leaves the delayed tweens running, and the coin panel's callback could still
    // start the hint and the count.
    EndAnimations();
}

void Succeed::EndAnimations() {
    for (engine::Tween& tween : _panelTweens)
        tween.Kill(false);
    if (tapToContinue) tapToContinue->KillSequences(false);
}

void Succeed::OnStartShowing() {
    // Old tweens go first, or they would keep writing over the start values set below.
    EndAnimations();
    if (background) _panelTweens[0] = engine::Tweens::Fade(*background, 0, 0);
    for (const engine::Ref<engine::Transform>& part : {multiplierPanel, coinPanel, nextButton})
        if (part) part->SetLocalScale(engine::Vector3::Zero());
    if (tapToContinue) tapToContinue->GetTransform().SetLocalScale(engine::Vector3::Zero());

    if (background) _panelTweens[1] = engine::Tweens::Fade(*background, 0.5f, 1).SetDelay(2);
    if (multiplierPanel)
        _panelTweens[2] = engine::Tweens::Scale(*multiplierPanel, engine::Vector3::One(), 0.4f)
                              .SetEase(engine::Ease::OutQuad)
                              .SetDelay(2.5f);
    if (coinPanel) {
        // The callback runs 3.4 s later, so it holds a Ref and checks it instead of relying on a
        // raw this.
        engine::Ref<Succeed> self(this);
        _panelTweens[3] = engine::Tweens::Scale(*coinPanel, engine::Vector3::One(), 0.4f)
                              .SetEase(engine::Ease::OutQuad)
                              .SetDelay(3)
                              .OnComplete([self] {
                                  if (Succeed* screen = self.Get()) screen->OnCoinPanelShown();
                              });
    }
}

void Succeed::OnCoinPanelShown() {
    AnimateTapToContinue();
    if (tapToContinue)
        _panelTweens[4] = engine::Tweens::Scale(tapToContinue->GetTransform(), engine::Vector3::One(), 0.4f)
                              .SetEase(engine::Ease::Linear);
    CountCoinsIn();
}

void Succeed::CountCoinsIn() {
    engine::TextBase* counter = hudCoins.Get();
    if (!counter) return;
    // Text that does not start with a number gives 0, so the count then starts from zero.
    const int shown = std::atoi(counter->GetText().c_str());
    const int balance = CoinManager::GetCoinsCount();
    // The counter only runs upwards; a balance equal to or below the shown number leaves the text
    // alone.
    if (balance <= shown) return;
    engine::Ref<engine::TextBase> target(counter);
    // Values between the ends are rounded to whole coins: going from 12 to 33, a tween value of
    // 20.6 shows as 21.
    _panelTweens[5] = engine::Tweens::Float(static_cast<float>(shown), static_cast<float>(balance), 1.0f,
                                            [target](float value) {
                                                if (engine::TextBase* text = target.Get())
                                                    text->SetText(std::to_string(std::lround(value)));
                                            })
                          .SetEase(engine::Ease::OutQuad);
}

void Succeed::AnimateTapToContinue() {
    Torvane::Core::Base* hint = tapToContinue.Get();
    if (!hint) return;
    hint->SetScale(0.0f);
    hint->SetFade(1);
    engine::Ref<Torvane::Core::Base> pulsing(hint);
    hint->Sequence(
        {hint->Delay(0.5f), hint->Scale(1.0f, 0.4f).SetEase(engine::Ease::OutBack), hint->OnFinish([pulsing] {
             Torvane::Core::Base* part = pulsing.Get();
             if (!part) return;
             // The endless pulse is a second sequence started when the first finishes, so the
             // delay and the growth happen once. Each round takes 0.9 s out and 0.6 s in.
             part->Sequence({part->Fade(0, 0.9f).SetEase(engine::Ease::InSine),
                             part->Fade(1, 0.6f).SetEase(engine::Ease::InSine)})
                 .SetLoops(-1, engine::LoopType::Restart);
         })});
}

} // namespace Gulfway::UI

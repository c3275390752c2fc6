/*
 * Ties the fail screen to the game events and stages its entrance. A failed run calls Show and the
 * pre-reset event calls Hide, both inherited, while the code here supplies what plays when showing
 * starts. Each part is made transparent first, then faded in by its own sequence; the sequences
 * run side by side, and their delays alone set the order.
 */
#include "game/screens/Fail.h"

#include "framework/Events.h"
#include "game/flow/Player.h"
#include "platform/tween/Ease.h"

using Torvane::Events;
using Torvane::UI::CanvasElement;

namespace Gulfway::UI {

void Fail::Subscribe() {
    Events::GamePreReset += {this, &CanvasElement::Hide};
    Events::GameFailed += {this, &CanvasElement::Show};
}

void Fail::Unsubscribe() {
    Events::GamePreReset -= {this, &CanvasElement::Hide};
    Events::GameFailed -= {this, &CanvasElement::Show};
}

void Fail::OnStartShowing() {
    Torvane::Core::Base* back = background.Get();
    Torvane::Core::Base* crashed = crashedText.Get();
    Torvane::Core::Base* hint = tapToRestartText.Get();
    // Starting from zero matters on a repeat showing, when the parts may still have the opacity of
    // the last one.
    if (back) back->SetFade(0);
    if (crashed) crashed->SetFade(0);
    if (hint) hint->SetFade(0);
    if (back) back->Sequence({back->Fade(106.0f / 255.0f, 0.2f).SetEase(engine::Ease::InSine)});
    if (crashed)
        crashed->Sequence({crashed->Delay(0.1f), crashed->Fade(1, 0.2f).SetEase(engine::Ease::InSine)});
    if (Torvane::Core::Base* line = causeLine.Get()) {
        const Player* player = Player::GetInstance();
        if (engine::TextBase* text = causeText.Get(); text && player && player->IsBroken()) {
            // The cause serves as an index only once IsBroken holds. The array has four entries
            // and at() throws beyond them, so a fifth cause needs its own line first.
            const std::string& said = causeLines.at(static_cast<std::size_t>(player->Cause()));
            if (!said.empty()) text->SetText(said);
        }
        // Read after the title: it comes in once the title stands.
        line->SetFade(0);
        // The title is full at 0.1 + 0.2 = 0.3 s, exactly where this delay ends; change the two
        // together.
        line->Sequence({line->Delay(0.3f), line->Fade(1, 0.2f).SetEase(engine::Ease::InSine)});
    }
    if (!hint) return;
    // The callback runs later, when the hint may be gone, so it holds a Ref and checks it again.
    engine::Ref<Torvane::Core::Base> pulsing(hint);
    // It pulses between full and a little dimmer, never so faint that it cannot be read.
    hint->Sequence(
        {hint->Delay(0.7f), hint->Fade(1, 0.4f).SetEase(engine::Ease::InSine), hint->OnFinish([pulsing] {
             Torvane::Core::Base* part = pulsing.Get();
             if (!part) return;
             // Each pass lasts 0.6 + 0.4 = 1 s and ends at full opacity, where the next begins, so
             // restarting shows no jump.
             part->Sequence({part->Fade(0.6f, 0.6f).SetEase(engine::Ease::InSine),
                             part->Fade(1, 0.4f).SetEase(engine::Ease::InSine)})
                 .SetLoops(-1, engine::LoopType::Restart);
         })});
}

} // namespace Gulfway::UI

/*
 * Shows the start screen between runs and sets its moving parts going. Events drive Show and Hide,
 * and each showing rewrites the level number and starts both animations from fixed positions.
 */
#include "game/screens/Start.h"

#include <string>

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"
#include "platform/tween/Ease.h"

using Torvane::Events;
using Torvane::UI::CanvasElement;

namespace Gulfway::UI {

void Start::Subscribe() {
    Events::GamePostReset += {this, &CanvasElement::Show};
    Events::CloseStore += {this, &CanvasElement::Show};
    Events::GameStart += {this, &CanvasElement::Hide};
}

void Start::Unsubscribe() {
    Events::GamePostReset -= {this, &CanvasElement::Show};
    Events::CloseStore -= {this, &CanvasElement::Show};
    Events::GameStart -= {this, &CanvasElement::Hide};
}

// The store's own CloseStore event brings this screen back, through the subscription above.
void Start::OnShowStore() {
    Events::ShowStore.Call();
    Hide();
}

void Start::OnStartShowing() {
    // The index counts from 0, so index 2 reads "LEVEL 3".
    if (levelText) levelText->SetText("LEVEL " + std::to_string(LevelsManager::GetCurrentLevelIndex() + 1));
    AnimateLogo();
    AnimateFinger();
}

void Start::AnimateLogo() {
    Torvane::Core::Base* part = logo.Get();
    if (!part) return;
    // It rises a little into place: dropping in from above the screen it swept over the HUD.
    part->SetPositionY(-354);
    // It climbs 80 units, and OutBack carries it slightly past -274 before it settles.
    part->Sequence({part->MoveY(-274, 0.5f).SetEase(engine::Ease::OutBack)});
}

void Start::AnimateFinger() {
    Torvane::Core::Base* part = finger.Get();
    if (!part) return;
    part->SetPositionX(-140);
    // Yoyo runs the 350 units back the same way, so a full swipe takes 2.6 s and repeats without
    // end.
    part->Sequence({part->MoveX(210, 1.3f).SetEase(engine::Ease::InOutQuad)})
        .SetLoops(-1, engine::LoopType::Yoyo);
}

} // namespace Gulfway::UI

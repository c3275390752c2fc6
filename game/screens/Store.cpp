/*
 * Runs the skin store: two pages, balls and holes, share one row of buttons and one preview
 * picture. Choosing a page sets a flag and refills the buttons, and the preview follows that flag.
 * Purchases and selections come back as events, which update the coin count, the message line or
 * the preview. Opening hides the coin display of the HUD, and closing restores it.
 */
#include "game/screens/Store.h"

#include <utility>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "game/skins/SkinManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"

using Torvane::Events;
using Torvane::UI::CanvasElement;

namespace Gulfway::UI {

void Store::Subscribe() {
    Events::ShowStore += {this, &CanvasElement::Show};
    Events::CoinCountChanged += {this, &Store::OnCoinCountChanged};
    Events::SkinUnlockFailed += {this, &Store::OnSkinUnlockFailed};
    Events::BallSkinUnlocked += {this, &Store::OnSkinUnlocked};
    Events::HoleSkinUnlocked += {this, &Store::OnSkinUnlocked};
    Events::BallSkinSelected += {this, &Store::OnSkinSelected};
    Events::HoleSkinSelected += {this, &Store::OnSkinSelected};
}

// Each pair added in Subscribe has its match here; a handler added to one must be added to the
// other.
void Store::Unsubscribe() {
    Events::ShowStore -= {this, &CanvasElement::Show};
    Events::CoinCountChanged -= {this, &Store::OnCoinCountChanged};
    Events::SkinUnlockFailed -= {this, &Store::OnSkinUnlockFailed};
    Events::BallSkinUnlocked -= {this, &Store::OnSkinUnlocked};
    Events::HoleSkinUnlocked -= {this, &Store::OnSkinUnlocked};
    Events::BallSkinSelected -= {this, &Store::OnSkinSelected};
    Events::HoleSkinSelected -= {this, &Store::OnSkinSelected};
}

void Store::OnStartShowing() {
    if (hudCoins) hudCoins->SetActive(false);
    if (coinsText) coinsText->SetText(CoinManager::GetCoinsCount());
    if (textInfo) textInfo->SetFade(0);
    // The store opens on the ball page whichever page was last shown, and this call raises the
    // click sound too.
    OnSelectBallSkins();
}

void Store::OnStartHiding() {
    if (hudCoins) hudCoins->SetActive(true);
    // The start screen listens to this event and shows itself again.
    Events::CloseStore.Call();
}

void Store::OnSelectBallSkins() {
    Events::RequestClickSound.Call();
    // The flag must be set before SelectSkins, which ends by refreshing the preview from it.
    _showingHoles = false;
    SelectSkins(SkinManager::GetBallSkins());
}

void Store::OnSelectHoleSkins() {
    Events::RequestClickSound.Call();
    _showingHoles = true;
    SelectSkins(SkinManager::GetHoleSkins());
}

void Store::OnCloseStore() {
    Hide();
}

void Store::OnCoinCountChanged() {
    if (coinsText) coinsText->SetText(CoinManager::GetCoinsCount());
}

void Store::OnSkinUnlockFailed() {
    UpdateInfoText("Not enough money!");
}

void Store::OnSkinUnlocked(int) {
    UpdateInfoText("Skin unlocked!");
}

// Ball and hole selections both arrive here. The number passed is ignored, because the preview
// asks SkinManager for the current skin of the page on show.
void Store::OnSkinSelected(int) {
    UpdatePreview();
}

void Store::UpdatePreview() {
    engine::Image* picture = preview.Get();
    if (!picture) return;
    picture->sprite =
        (_showingHoles ? SkinManager::GetHoleCurrentSkin() : SkinManager::GetBallCurrentSkin()).storeIcon;
}

void Store::UpdateInfoText(std::string text) {
    Torvane::UI::BaseText* line = textInfo.Get();
    if (!line) return;
    line->SetText(std::move(text));
    // The old sequence has to stop before the fade is set to 0, or it would go on changing the
    // opacity under the new flash.
    line->KillSequences(false); // an earlier flash stops where it is
    line->SetFade(0);
    line->Sequence({line->Fade(1, 0.2f).SetEase(engine::Ease::InSine),
                    line->Fade(0, 1.5f).SetEase(engine::Ease::InSine)});
}

void Store::SelectSkins(const std::vector<SkinInfo>& skins) {
    // With 6 buttons and 8 skins the first 6 are shown and the log reports the last 2; the loop
    // below never reads past either list.
    if (skins.size() > buttons.size())
        engine::Debug::LogError("store \"" + Name() + "\" has " + std::to_string(buttons.size()) +
                                " skin buttons for " + std::to_string(skins.size()) + " skins; the last " +
                                std::to_string(skins.size() - buttons.size()) + " are not shown");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        StoreButton* button = buttons[i].Get();
        if (!button) continue;
        if (i < skins.size()) {
            // A button may have been switched off by a shorter page, so it is activated again
            // before it is filled.
            button->GetGameObject().SetActive(true);
            button->UpdateInfo(skins[i]);
        } else {
            // Buttons beyond the list are hidden, or they would keep showing skins of the other
            // page.
            button->GetGameObject().SetActive(false);
        }
    }
    UpdatePreview();
}

} // namespace Gulfway::UI

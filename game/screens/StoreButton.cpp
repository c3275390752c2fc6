/*
 * Turns one catalogue entry into a store tile and a click into a purchase or a selection.
 * Ownership is not kept here: each refresh asks SkinManager again and ends in SetLook. A click
 * changes SkinManager, whose selection events come back through OnSkinSelectChanged while the tile
 * is enabled.
 */
#include "game/screens/StoreButton.h"

#include <string>
#include <utility>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "game/skins/SkinManager.h"
#include "platform/core/Transform.h"

using Torvane::Events;

namespace Gulfway::UI {

void StoreButton::OnEnable() {
    Events::BallSkinSelected += {this, &StoreButton::OnSkinSelectChanged};
    Events::HoleSkinSelected += {this, &StoreButton::OnSkinSelectChanged};
}

void StoreButton::OnDisable() {
    Events::BallSkinSelected -= {this, &StoreButton::OnSkinSelectChanged};
    Events::HoleSkinSelected -= {this, &StoreButton::OnSkinSelectChanged};
}

void StoreButton::UpdateInfo(const SkinInfo& info) {
    skinInfo = info;
    // Both kinds can be compared because they share one number space. This test comes first, since
    // a selected skin is owned too and would otherwise read "unlocked".
    if (skinInfo.index == SkinManager::GetBallCurrentSkin().index ||
        skinInfo.index == SkinManager::GetHoleCurrentSkin().index)
        OnSelected();
    else if (SkinManager::IsSkinUnlocked(skinInfo.index))
        OnUnlocked();
    else
        OnLocked();
}

// The index is ignored: the tile losing the selection must redraw as well as the one gaining it.
void StoreButton::OnSkinSelectChanged(int) {
    UpdateInfo(skinInfo);
}

void StoreButton::OnClick() {
    if (SkinManager::IsSkinUnlocked(skinInfo.index)) {
        SkinManager::SelectSkin(skinInfo.index);
        return;
    }
    if (!CoinManager::IsCoinsEnough(skinInfo.price)) {
        Events::SkinUnlockFailed.Call();
        return;
    }
    // Granted first, paid after: the unlock and selection events run before the coin change.
    const SkinInfo bought = skinInfo; // the handlers below refresh this button
    // The unlock must precede the selection, because SelectSkin throws for a skin not owned.
    SkinManager::UnlockSkin(bought.index);
    SkinManager::SelectSkin(bought.index);
    CoinManager::DecreaseCoinsCount(bought.price);
}

void StoreButton::OnSelected() {
    SetLook(1.2f, "selected", false);
}

void StoreButton::OnUnlocked() {
    SetLook(1.0f, "unlocked", false);
}

void StoreButton::OnLocked() {
    SetLook(1.0f, std::to_string(skinInfo.price), true);
}

void StoreButton::SetLook(float scale, std::string caption, bool locked) {
    GetTransform().SetLocalScale({scale, scale, scale});
    if (infoText) {
        infoText->SetText(std::move(caption));
        // The caption keeps one size on every tile: "selected" reads like a price or "unlocked".
        const float back = 1.0f / scale;
        infoText->GetTransform().SetLocalScale({back, back, back});
    }
    if (skinImage) skinImage->sprite = skinInfo.storeIcon;
    if (lockImage) lockImage->SetActive(locked);
    if (coinImage) coinImage->SetActive(locked);
}

} // namespace Gulfway::UI

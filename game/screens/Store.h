// Store: the skin store screen, opened from the start screen and closed by its own close
// button (after which the start screen shows again). It always opens on the ball tab, shows
// the coin balance, fills its skin buttons with the tab's skins (hiding the spare ones) and
// flashes "Not enough money!" or "Skin unlocked!" on its info line.
//
// Notes: the tab and close buttons call OnSelectBallSkins, OnSelectHoleSkins and
// OnCloseStore through their click lists. A list longer than `buttons` is a scene error: it
// is logged and the skins beyond the last button are not shown.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/BaseText.h"
#include "framework/ui/CanvasElement.h"
#include "game/screens/StoreButton.h"
#include "game/screens/TextHolder.h"
#include "game/skins/SkinInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Gulfway::UI {

class Store : public Torvane::UI::CanvasElement {
public:
    engine::Ref<TextHolder> coinsText;             ///< the balance with its coin icon
    engine::Ref<Torvane::UI::BaseText> textInfo;   ///< the info line
    std::vector<engine::Ref<StoreButton>> buttons; ///< skin buttons, in display order
    /// The HUD's coin counter, put away while the store (which shows its own balance) is up.
    engine::Ref<engine::GameObject> hudCoins;
    /// A large picture of the skin in use of the kind shown (the tab's), under the grid.
    engine::Ref<engine::Image> preview;

    void Subscribe() override;
    void Unsubscribe() override;

    void OnSelectBallSkins();
    void OnSelectHoleSkins();
    void OnCloseStore();

protected:
    void OnStartShowing() override;
    /// Raises CloseStore.
    void OnStartHiding() override;

private:
    void OnCoinCountChanged();
    void OnSkinUnlockFailed();
    void OnSkinUnlocked(int index);
    void OnSkinSelected(int index);
    void UpdatePreview();
    void UpdateInfoText(std::string text);
    void SelectSkins(const std::vector<SkinInfo>& skins);

    bool _showingHoles = false; // which tab is up
};

} // namespace Gulfway::UI

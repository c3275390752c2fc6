// StoreButton: one skin tile of the store. It shows its skin in one of three looks (selected:
// enlarged, "selected"; owned: "unlocked"; locked: padlock, coin icon and price), buys or
// selects the skin when clicked, and refreshes its look whenever any skin is selected while
// it is enabled.
#pragma once

#include "game/skins/SkinInfo.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class StoreButton : public engine::Component {
public:
    engine::Ref<engine::TextBase> infoText;    ///< "selected", "unlocked" or the price
    engine::Ref<engine::Image> skinImage;      ///< shows the skin's store icon
    engine::Ref<engine::GameObject> lockImage; ///< padlock, locked skins only
    engine::Ref<engine::GameObject> coinImage; ///< coin beside the price, locked skins only

    /// Shows `info` in the look its ownership calls for.
    void UpdateInfo(const SkinInfo& info);
    /// Selects an owned skin; buys a locked one (unlock, select, then pay) or reports that
    /// the coins are short.
    void OnClick();
    void OnSkinSelectChanged(int index);

    void OnEnable() override;
    void OnDisable() override;

    /// The skin this button stands for.
    [[nodiscard]] const SkinInfo& GetSkinInfo() const { return skinInfo; }

private:
    void OnSelected();
    void OnUnlocked();
    void OnLocked();
    void SetLook(float scale, std::string caption, bool locked);

    SkinInfo skinInfo;
};

} // namespace Gulfway::UI

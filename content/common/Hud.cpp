/*
 * Builds two root pieces of a scene's interface: a UI object given references to the texts, and a
 * touch pad stretched over a canvas.
 */
#include "content/common/Hud.h"

#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace content {

UI& WireHud(const HudTexts& hud) {
    auto& ui = engine::GameObject::Create("UI").AddComponent<UI>();
    ui.txtScore = hud.txtScore;
    ui.txtCoinAmount = hud.txtCoinAmount;
    ui.txtTotalScore = hud.txtTotalScore;
    ui.successMultiplierText = hud.successMultiplierText;
    ui.successCoinAmount = hud.successCoinAmount;
    ui.successPayoutText = hud.successPayoutText;
    return ui;
}

Gulfway::Touchpad& AddTouchpad(engine::Transform& canvas) {
    engine::GameObject& padObject = engine::GameObject::Create(names::Touchpad, canvas);
    padObject.SetLayer(layers::UI);
    // Sibling order puts the pad beneath the screens already on the canvas.
    padObject.GetTransform().SetAsFirstSibling();
    // Anchors from (0,0) to (1,1) with zero offsets make the pad follow the canvas size. The
    // reference cast throws std::bad_cast if the transform is not a RectTransform.
    dynamic_cast<engine::RectTransform&>(padObject.GetTransform())
        .SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    padObject.AddComponent<engine::Image>().SetColor(engine::Color(0, 0, 0, 0));
    return padObject.AddComponent<Gulfway::Touchpad>();
}

} // namespace content

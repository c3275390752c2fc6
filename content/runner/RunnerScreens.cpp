/*
 * Builds a canvas with five text labels and returns references to them and to the canvas. HudLabel
 * does the shared work of placing a label by its anchor and offset and setting its text and size.
 */
#include "content/runner/RunnerScreens.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace content::runner {
namespace {

engine::Ref<engine::RichText> HudLabel(engine::Transform& canvas, const char* name, engine::Vector2 anchor,
                                       engine::Vector2 position, const char* text, float size) {
    engine::GameObject& go = engine::GameObject::Create(name, canvas);
    go.SetLayer(5);
    // The canvas must give its children a RectTransform, since the result is used straight away.
    auto* rect = dynamic_cast<engine::RectTransform*>(&go.GetTransform());
    rect->SetLayout(anchor, anchor, {0.5f, 0.5f}, position, {600, 120});
    auto& label = go.AddComponent<engine::RichText>();
    label.SetText(text);
    label.fontSize = size;
    // Keeps the label's 600 by 120 area from taking presses meant for what lies under it.
    label.raycastTarget = false;
    return label;
}

} // namespace

HudTexts BuildScreens() {
    engine::GameObject& canvasObject = engine::GameObject::CreateUI("Canvas");
    canvasObject.SetLayer(5);
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& canvas = canvasObject.GetTransform();
    HudTexts hud;
    hud.canvas = canvas;
    // Offsets count from the anchor. With the anchor at the top middle, -260 places the score 260
    // below the top edge.
    hud.txtScore = HudLabel(canvas, "txtScore", {0.5f, 1}, {0, -260}, "0", 64);
    hud.txtCoinAmount = HudLabel(canvas, "txtCoinAmount", {1, 1}, {-200, -100}, "0", 56);
    hud.txtTotalScore = HudLabel(canvas, "txtTotalScore", {0.5f, 0.5f}, {0, 200}, "0", 72);
    hud.successMultiplierText = HudLabel(canvas, "successMultiplierText", {0.5f, 0.5f}, {0, 400}, "1X", 96);
    hud.successCoinAmount = HudLabel(canvas, "successCoinAmount", {0.5f, 0.5f}, {0, 0}, "0", 72);
    return hud;
}

} // namespace content::runner

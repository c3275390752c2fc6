/*
 * Sets the text first and then measures it, since the row's layout depends on the new width. If
 * the label or the icon is missing, the text still changes but nothing moves.
 */
#include "game/screens/TextHolder.h"

#include <utility>

#include "platform/core/Transform.h"

namespace Gulfway::UI {

void TextHolder::SetText(std::string text) {
    Torvane::UI::BaseText* part = info.Get();
    Torvane::Core::Base* icon = image.Get();
    if (!part) return;
    part->SetText(std::move(text));
    const engine::TextBase* label = part->GetTextComponent();
    if (!label || !icon) return;
    const float w = label->PreferredWidth();
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&icon->GetTransform());
    const float iw = rect ? rect->SizeDelta().x : 0.0f;
    const float d = distanceBetweenComponents;
    // Centre of the text. With w = 100, d = 30 and iw = 40 the row is 170 wide, a = 50 - 85 = -35
    // and the icon's centre is 30 + 15 + 20 = 65, so the row spans -85 to 85.
    const float a = w * 0.5f - (iw + (w + d)) * 0.5f;
    part->SetPositionX(a);
    icon->SetPositionX(d + (w * 0.5f + a) + iw * 0.5f);
}

void TextHolder::SetText(int text) {
    SetText(std::to_string(text));
}

} // namespace Gulfway::UI

/*
 * Tints the button while it is held: Awake records the resting colour once, and each release
 * tweens back to that value.
 */
#include "framework/ui/BaseButtonColor.h"

namespace Torvane::UI {

void BaseButtonColor::Awake() {
    BaseButton::Awake();
    normalColor = GetColor();
}

void BaseButtonColor::OnPointerDown(const engine::PointerEventData&) {
    KillSequences(false);
    Sequence({Color(pressedColor, 0.2f)});
}

void BaseButtonColor::OnPointerUp(const engine::PointerEventData&) {
    KillSequences(false);
    Sequence({Color(normalColor, 0.2f)});
}

} // namespace Torvane::UI

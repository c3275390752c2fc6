/*
 * Shrinks and regrows the button, stopping running sequences first so that opposite scale tweens
 * do not compete.
 */
#include "framework/ui/BaseButtonScale.h"

namespace Torvane::UI {

void BaseButtonScale::OnPointerDown(const engine::PointerEventData&) {
    KillSequences(false);
    Sequence({Scale(0.8f, 0.1f)});
}

void BaseButtonScale::OnPointerUp(const engine::PointerEventData&) {
    KillSequences(false);
    Sequence({Scale(1.0f, 0.1f)});
}

} // namespace Torvane::UI

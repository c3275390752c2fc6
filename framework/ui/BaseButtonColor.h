// BaseButtonColor: a button that tints its visual while pressed and returns to the colour the
// visual had when the button was created (not to the colour before the last press).
#pragma once

#include "framework/ui/BaseButton.h"
#include "platform/core/Color.h"

namespace Torvane::UI {

class BaseButtonColor : public BaseButton {
public:
    engine::Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};

    void Awake() override;
    /// Towards pressedColor in 0.2 s.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    /// Back to normalColor in 0.2 s.
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    engine::Color normalColor;
};

} // namespace Torvane::UI

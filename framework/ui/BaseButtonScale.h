// BaseButtonScale: a button that shrinks to 0.8 while pressed (0.1 s) and grows back to unit
// scale on release (0.1 s), from wherever the shrinking stood.
#pragma once

#include "framework/ui/BaseButton.h"

namespace Torvane::UI {

class BaseButtonScale : public BaseButton {
public:
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
};

} // namespace Torvane::UI

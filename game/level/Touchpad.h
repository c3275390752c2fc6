// Touchpad: the input surface. A press raises PointerDown and a release PointerUp (whatever
// the phase: the first tap starts a run); a horizontal drag becomes a steering value that is
// reported once, on the first read after it changed.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Gulfway {

class Touchpad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
public:
    float sensitivity = 20.0f;

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;

    /// The drag value if it changed since the last read, else 0.
    [[nodiscard]] float GetHorizontal();
    [[nodiscard]] float GetVertical();

private:
    float _horizontalValue = 0;
    float _vertivalValue = 0;
    float _previousHorizontalValue = 0;
    float _previousVerticalValue = 0;
};

} // namespace Gulfway

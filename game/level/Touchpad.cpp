/*
 * Forwards presses and releases as events and stores the latest drag step until it is read.
 */
#include "game/level/Touchpad.h"

#include "framework/Events.h"

using Torvane::Events;

namespace Gulfway {

void Touchpad::OnPointerDown(const engine::PointerEventData&) {
    Events::PointerDown.Call();
}

void Touchpad::OnPointerUp(const engine::PointerEventData&) {
    Events::PointerUp.Call();
    _horizontalValue = 0;
    _vertivalValue = 0;
}

void Touchpad::OnDrag(const engine::PointerEventData& eventData) {
    // Each drag event replaces the value: a step of 10 at sensitivity 20 gives 1.22.
    _horizontalValue = sensitivity * (eventData.delta.x * 0.0061f);
}

float Touchpad::GetHorizontal() {
    // Compares values, not events, so two equal drag steps in a row report only once.
    const float v = _horizontalValue;
    const float result = v == _previousHorizontalValue ? 0.0f : v;
    _previousHorizontalValue = v;
    return result;
}

float Touchpad::GetVertical() {
    const float v = _vertivalValue;
    const float result = v == _previousVerticalValue ? 0.0f : v;
    _previousVerticalValue = v;
    return result;
}

} // namespace Gulfway

// Joystick: the value of an on-screen joystick (a stick dragged inside a circle). The UI drag
// handler writes the value; input consumers read Horizontal / Vertical in -1..1.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

namespace engine {

class Joystick : public Component {
public:
    [[nodiscard]] float Horizontal() const { return _value.x; }
    [[nodiscard]] float Vertical() const { return _value.y; }
    [[nodiscard]] Vector2 Value() const { return _value; }
    /// Sets the stick, clamped to the unit circle.
    void SetValue(Vector2 value) {
        const float m = value.Magnitude();
        _value = m > 1.0f ? value / m : value;
    }
    void Release() { _value = Vector2::Zero(); }
    void OnDisable() override { Release(); }

private:
    Vector2 _value;
};

} // namespace engine

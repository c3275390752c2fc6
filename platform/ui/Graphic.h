// Graphic: a UI element drawn with one colour (images, texts, rich-text labels). The hit-target
// flag decides whether it can receive pointer presses.
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

namespace engine {

class Graphic : public Component {
public:
    [[nodiscard]] Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    /// Whether pointer presses can land on it.
    bool raycastTarget = true;

private:
    Color _color = Color::White();
};

} // namespace engine

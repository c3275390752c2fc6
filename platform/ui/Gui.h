// Gui: the immediate-mode overlay. A GuiBehaviour's OnGUI runs in every overlay pass (each
// rendered frame, or UiSystem::RunGuiPass headless) and calls Gui::Label to draw text over
// everything else. Rectangles are screen pixels with the origin at the top left, as in
// immediate-mode GUIs; font sizes are pixels.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLink.h"

namespace engine {

struct GuiStyle {
    int fontSize = 14; ///< pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    Color textColor = Color::White();
    bool bold = false;
    bool wordWrap = false;
};

/// One label drawn in a pass.
struct GuiLabel {
    Rect rect; ///< pixels, origin top left
    std::string text;
    GuiStyle style;
};

/// Base of components that draw in the overlay pass. It lists itself with the UI system when
/// constructed (create the UiSystem first), so OnEnable and OnDisable stay free to override;
/// only enabled behaviours on active objects are called.
class GuiBehaviour : public Component {
public:
    GuiBehaviour();
    ~GuiBehaviour() override;
    /// Draws with Gui::Label.
    virtual void OnGUI() {}

private:
    friend class UiSystem;
    UiLink _link;
};

class Gui {
public:
    /// Draws `text` in `rect` in the current overlay pass (ignored outside a pass).
    static void Label(Rect rect, std::string_view text, const GuiStyle& style = {});
};

} // namespace engine

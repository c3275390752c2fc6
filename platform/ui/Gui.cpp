/*
 * Ties each GuiBehaviour to the UI system from construction to destruction and forwards labels to
 * it; without a UI system, labels are silently dropped.
 */
#include "platform/ui/Gui.h"

#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"

namespace engine {

GuiBehaviour::GuiBehaviour() {
    if (UiSystem* ui = UiSystem::Find()) ui->Register(*this);
}

GuiBehaviour::~GuiBehaviour() {
    if (_link.system) _link.system->Unregister(*this);
}

void Gui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
    if (UiSystem* ui = UiSystem::Find()) (void)ui->AddGuiLabel(rect, text, style);
}

} // namespace engine

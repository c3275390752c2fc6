/*
 * Measures the label's current text afresh on every call, caching nothing.
 */
#include "platform/ui/Text.h"

#include "platform/ui/TextLayout.h"

namespace engine {

float TextBase::PreferredWidth() const {
    return TextLayout::PreferredWidth(_text, fontSize, bold, IsRich());
}

} // namespace engine

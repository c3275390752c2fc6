// TextHolder: a text with an icon beside it, kept centred as a row: text, a gap, the icon,
// the whole row centred on x = 0 whatever the length of the text (the store's coin balance).
//
// Notes: the icon's width is its rectangle's size, so its anchors must not stretch along x;
// the text part should be centre-aligned in a rectangle wide enough for it.
#pragma once

#include <string>

#include "framework/Base.h"
#include "framework/ui/BaseText.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Gulfway::UI {

class TextHolder : public engine::Component {
public:
    engine::Ref<Torvane::UI::BaseText> info; ///< the text part
    engine::Ref<Torvane::Core::Base> image;  ///< the icon part, a UI rectangle
    float distanceBetweenComponents = 30;    ///< gap between text and icon, canvas units

    void SetText(std::string text);
    /// The number's decimal form, through SetText(string).
    void SetText(int text);
};

} // namespace Gulfway::UI

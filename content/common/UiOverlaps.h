// UiOverlaps: collects every pair of shown UI elements whose drawn rectangles overlap, so a
// report tells a designer (and a test) which screen puts a label on a button or a title on the
// coin counter. An element is a graphic of a screen-space canvas that draws: an enabled image or
// text on an active object with some alpha (a text with no characters draws nothing). A text is
// measured by its glyphs, not its box, since a wide box around a short word covers nothing. A
// pair is left out when one element holds the other: one is an ancestor of the other, or one's
// rectangle lies wholly inside the other's (a label on its button, a panel's contents), or both
// are texts of the same words (a shadow or an outline drawn as a copy is part of its label).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Rect.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace engine {
class UiSystem;
}

namespace content {

class UiOverlaps {
public:
    /// Looks at the current layout of `ui` for a screen of width x height pixels.
    void Sample(engine::UiSystem& ui, int width, int height);
    /// The pairs found so far, each "path/of/one & path/of/other", in the order first seen.
    [[nodiscard]] const std::vector<std::string>& Pairs() const { return _pairs; }
    /// "Canvas/Panel/Button": the object's names from its root down.
    [[nodiscard]] static std::string PathOf(const engine::GameObject& object);

private:
    struct Shown {
        engine::GameObject* object;
        engine::Rect bounds;                    // screen pixels
        const engine::TextBase* text = nullptr; // when the element is a text
    };
    void Note(engine::GameObject& a, engine::GameObject& b);

    std::vector<Shown> _shown;
    std::vector<engine::LaidGlyph> _glyphs;
    engine::TextLayout _layout;
    // Pairs already noted, so a lasting overlap is not named again each sample.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> _seen;
    std::vector<std::string> _pairs;
};

} // namespace content

// TextLayout: turns a UI text into positioned glyphs inside its box, with real font metrics
// (kerning included), line breaks at '\n', optional word wrap and the nine anchor alignments.
// Rich text understands <b>, <i> (accepted, drawn upright), <size=N> and
// <color=#rrggbb[aa]> or <color=name>, with their closing tags; a malformed or unknown tag is
// shown as written. Needs no GPU (preferred widths and layout work headless).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/ui/Text.h"

namespace engine {

struct TextSettings {
    float fontSize = 36.0f; ///< em size in layout units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool rich = false;
    bool wrap = false; ///< break lines at spaces to fit the box width
    float lineSpacing = 1.0f;
};

/// One character placed by the layout.
struct LaidGlyph {
    char32_t codepoint = 0;
    Vector2 pen;    ///< pen position on the baseline, layout units, origin at the box's bottom left
    float size = 0; ///< em size
    bool bold = false;
    bool hasColor = false; ///< a colour tag applies
    Color color;
};

/// A styled character of rich text.
struct StyledChar {
    char32_t codepoint = 0;
    float size = 0;
    bool bold = false;
    bool hasColor = false;
    Color color;
};

class TextLayout {
public:
    /// Lays `text` out in a box of `box` size; nothing when the font is missing. Reuses this
    /// object's buffers, so laying out every frame allocates nothing once they have grown.
    void Layout(std::string_view text, const TextSettings& settings, Vector2 box,
                std::vector<LaidGlyph>& out);
    /// Width of the widest line without wrapping, in layout units (an estimate of 0.55 em per
    /// character when the font is missing).
    [[nodiscard]] static float PreferredWidth(std::string_view text, float fontSize, bool bold, bool rich);
    /// UTF-8 to styled characters, with rich tags applied when `rich` (invalid bytes become U+FFFD).
    static void Parse(std::string_view text, float fontSize, bool bold, bool rich,
                      std::vector<StyledChar>& out);
    /// "#rrggbb", "#rrggbbaa" or a colour name ("red", "white"...); false when not a colour.
    [[nodiscard]] static bool ParseColor(std::string_view text, Color& out);

private:
    struct Line {
        std::size_t begin, end; // chars [begin, end)
        float width;            // without trailing spaces
        float ascent;
        float height;
    };
    std::vector<StyledChar> _chars;
    std::vector<float> _advances;
    std::vector<Line> _lines;
};

} // namespace engine

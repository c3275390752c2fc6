// Text and RichText: UI labels. Text is plain; RichText understands <color=#rrggbb[aa]>,
// <b>, <size=N> (and their closing tags) inside its text. Both lay out inside their UI
// rectangle with an anchor-style alignment, drawn in DejaVu Sans (TextLayout.h, Font.h).
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class TextBase : public Graphic {
public:
    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) {
        _text = std::move(text);
        ++_version;
    }
    float fontSize = 36.0f; ///< pixels at the canvas reference resolution
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    /// Breaks lines at spaces to fit the rectangle's width (a longer word overflows).
    bool wrap = true;
    /// Distance between baselines, in lines of the font.
    float lineSpacing = 1.0f;
    /// Width the text needs on one line at its font settings, in reference pixels (measured
    /// with the font's metrics; estimated at 0.55 em per character without a font).
    [[nodiscard]] float PreferredWidth() const;
    /// Bumped on every text change (layout caches).
    [[nodiscard]] std::uint32_t Version() const { return _version; }
    [[nodiscard]] virtual bool IsRich() const = 0;

private:
    std::string _text;
    std::uint32_t _version = 1;
};

/// A plain UI text.
class Text : public TextBase {
public:
    [[nodiscard]] bool IsRich() const override { return false; }
};

/// A rich-text label.
class RichText : public TextBase {
public:
    [[nodiscard]] bool IsRich() const override { return true; }
};

} // namespace engine

/*
 * Turns text into styled characters, measures them, groups them into lines and places the glyphs.
 * Parse applies the tags and decodes the rest; Measure then fills a parallel array, so one index
 * names the same character in both. Layout closes lines as index ranges over these arrays and sets
 * them from the top down, while PreferredWidth stops after measuring. Measure uses its font
 * without a null test, so both callers check FontFor(false) first.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

#include "platform/core/FloatText.h"
#include "platform/ui/Font.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`, advancing it; invalid input yields U+FFFD for one byte.
char32_t Decode(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // Tests the bounds first, so a sequence cut off by the end of the text fails here instead of
    // being read past it.
    auto cont = [&](std::size_t k) {
        return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
    };
    auto byte = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(s[i + k]) & 0x3F);
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // C0 and C1 are refused because they could only spell values below 0x80 in two bytes. Example:
    // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2 && cont(1)) {
        const char32_t cp = (static_cast<char32_t>(b0 & 0x1F) << 6) | byte(1);
        i += 2;
        return cp;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) && cont(2)) {
        const char32_t cp = (static_cast<char32_t>(b0 & 0x0F) << 12) | (byte(1) << 6) | byte(2);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
            i += 3;
            return cp;
        }
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
        const char32_t cp =
            (static_cast<char32_t>(b0 & 0x07) << 18) | (byte(1) << 12) | (byte(2) << 6) | byte(3);
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            i += 4;
            return cp;
        }
    }
    // Stepping one byte keeps Parse's loop moving and lets the next byte start a sequence of its
    // own. E2 82 at the end of the text thus gives two replacements.
    ++i;
    return kReplacement;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// A missing bold face falls back to the regular one, so a non-null FontFor(false) means
// FontFor(true) is non-null too.
Font* FontFor(bool bold) {
    Font* f = Font::Default(bold);
    return f ? f : Font::Default(false);
}

// Advance of each character, kerned against the one before it on the same line.
void Measure(const std::vector<StyledChar>& chars, std::vector<float>& advances) {
    advances.assign(chars.size(), 0.0f);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        if (c.codepoint == U'\n') continue;
        Font* font = FontFor(c.bold);
        float a = font->Advance(c.codepoint, c.size);
        if (i > 0) {
            const StyledChar& p = chars[i - 1];
            if (p.codepoint != U'\n' && p.bold == c.bold && p.size == c.size)
                a += font->Kerning(p.codepoint, c.codepoint, c.size);
        }
        advances[i] = a;
    }
}

} // namespace

bool TextLayout::ParseColor(std::string_view text, Color& out) {
    text = Unquote(text);
    if (!text.empty() && text.front() == '#') {
        const std::string_view hex = text.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || end != hex.data() + hex.size()) return false;
        // Six digits get an opaque alpha appended: ff8000 becomes ff8000ff, so both lengths unpack
        // alike.
        if (hex.size() == 6) value = (value << 8) | 0xFF;
        out = Color::FromBytes(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                               static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
        return true;
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"black", Color::Black()},    {"white", Color::White()}, {"red", Color::Red()},
        {"green", Color(0, 0.5f, 0)}, {"lime", Color::Green()},  {"blue", Color::Blue()},
        {"yellow", Color(1, 1, 0)},   {"cyan", Color::Cyan()},   {"magenta", Color::Magenta()},
        {"grey", Color::Gray()},      {"gray", Color::Gray()},   {"orange", Color(1, 0.647f, 0)},
    };
    for (const auto& [name, color] : names) {
        if (name == text) {
            out = color;
            return true;
        }
    }
    return false;
}

// Resolves the style of each character as it is emitted, so later steps need no tag state. Tags
// left open run to the end of the text, and a closing tag without an opening one is swallowed
// without effect.
void TextLayout::Parse(std::string_view text, float fontSize, bool bold, bool rich,
                       std::vector<StyledChar>& out) {
    out.clear();
    // Tag stacks without heap use; nesting deeper than this keeps the innermost kept values.
    constexpr std::size_t kDepth = 8;
    std::array<float, kDepth> sizes{};
    std::array<Color, kDepth> colors{};
    std::size_t sizeDepth = 0, colorDepth = 0;
    int boldDepth = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            // An unknown tag gives up just its '<' as text and scanning resumes at the next
            // character, so a real tag after a stray '<' is still found.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b") {
                    boldDepth = std::max(0, boldDepth - 1);
                } else if (tag == "i" || tag == "/i") {
                } else if (tag.starts_with("size=")) {
                    const std::string_view v = Unquote(tag.substr(5));
                    float size = 0;
                    const auto [end, ec] = engine::ParseFloat(v.data(), v.data() + v.size(), size);
                    // The whole value must be a positive number; 12px or 0 leaves the tag visible
                    // as text.
                    known = ec == std::errc() && end == v.data() + v.size() && size > 0;
                    // The depth counts on past kDepth so closing tags still pair up, while the
                    // index stops at the last slot: a ninth open size is written to slot 7.
                    if (known) sizes[std::min(sizeDepth++, kDepth - 1)] = size;
                } else if (tag == "/size") {
                    if (sizeDepth > 0) --sizeDepth;
                } else if (tag.starts_with("color=")) {
                    Color c;
                    known = ParseColor(tag.substr(6), c);
                    if (known) colors[std::min(colorDepth++, kDepth - 1)] = c;
                } else if (tag == "/color") {
                    if (colorDepth > 0) --colorDepth;
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        StyledChar c;
        c.codepoint = Decode(text, i);
        c.size = sizeDepth == 0 ? fontSize : sizes[std::min(sizeDepth, kDepth) - 1];
        c.bold = bold || boldDepth > 0;
        c.hasColor = colorDepth > 0;
        if (c.hasColor) c.color = colors[std::min(colorDepth, kDepth) - 1];
        out.push_back(c);
    }
}

float TextLayout::PreferredWidth(std::string_view text, float fontSize, bool bold, bool rich) {
    // Buffers kept between calls (they hold nothing from one call to the next): a label
    // measured at every change of its text allocates nothing once they have grown.
    thread_local std::vector<StyledChar> chars;
    thread_local std::vector<float> advances;
    // Room for any label's text from the first call, so a longer score or count later on
    // does not grow them.
    constexpr std::size_t kRoom = 128;
    if (chars.capacity() < kRoom) {
        chars.reserve(kRoom);
        advances.reserve(kRoom);
    }
    chars.clear();
    Parse(text, fontSize, bold, rich, chars);
    if (!FontFor(false)) {
        float widest = 0, line = 0;
        for (const StyledChar& c : chars) {
            line = c.codepoint == U'\n' ? 0 : line + c.size * 0.55f;
            widest = std::max(widest, line);
        }
        return widest;
    }
    Measure(chars, advances);
    float widest = 0, line = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // Trailing spaces count here, unlike in the line width Layout uses for alignment.
        line = chars[i].codepoint == U'\n' ? 0 : line + advances[i];
        widest = std::max(widest, line);
    }
    return widest;
}

void TextLayout::Layout(std::string_view text, const TextSettings& settings, Vector2 box,
                        std::vector<LaidGlyph>& out) {
    out.clear();
    if (!FontFor(false)) return;
    std::vector<StyledChar>& chars = _chars;
    Parse(text, settings.fontSize, settings.bold, settings.rich, chars);
    std::vector<float>& advances = _advances;
    Measure(chars, advances);
    std::vector<Line>& lines = _lines;
    lines.clear();
    auto closeLine = [&](std::size_t begin, std::size_t end) {
        Line line{begin, end, 0, 0, 0};
        float pen = 0;
        for (std::size_t k = begin; k < end; ++k) {
            pen += advances[k];
            // Width stops at the last character that is not a space, so trailing spaces don't
            // shift centred or right-aligned text: advances 10, 10, 5 for two letters and a space
            // give 20.
            if (chars[k].codepoint != U' ') line.width = pen;
        }
        float size = settings.fontSize;
        if (begin < end) {
            // A line is as tall as its largest character asks, even if that is below the base
            // size; an empty line keeps the base size and so still takes up height.
            size = 0;
            for (std::size_t k = begin; k < end; ++k)
                size = std::max(size, chars[k].size);
        }
        Font* font = FontFor(settings.bold);
        line.ascent = font->Ascent(size);
        line.height = font->LineHeight(size) * settings.lineSpacing;
        lines.push_back(line);
    };

    std::size_t begin = 0;
    float pen = 0;
    std::size_t lastSpace = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t cp = chars[i].codepoint;
        if (cp == U'\n') {
            closeLine(begin, i);
            begin = i + 1;
            pen = 0;
            lastSpace = static_cast<std::size_t>(-1);
            continue;
        }
        // A space itself never triggers the break; it may hang past the edge. With a box of 50 and
        // advances of 10, "aaa bbb" reaches exactly 50 after the first b and stays, then the
        // second b breaks: the line closes as [0, 3) and the next begins at 4.
        if (settings.wrap && box.x > 0 && cp != U' ' && pen + advances[i] > box.x &&
            lastSpace != static_cast<std::size_t>(-1) && lastSpace >= begin) {
            // Break at the last space; a single word wider than the box overflows.
            closeLine(begin, lastSpace);
            begin = lastSpace + 1;
            pen = 0;
            for (std::size_t k = begin; k < i; ++k)
                pen += advances[k];
            lastSpace = static_cast<std::size_t>(-1);
        }
        if (cp == U' ') lastSpace = i;
        pen += advances[i];
    }
    // Runs even for empty text or after a final '\n', so there is at least one line.
    closeLine(begin, chars.size());

    float total = 0;
    for (const Line& l : lines)
        total += l.height;
    // Relies on the order of TextAnchor: LowerCenter is 7, giving row 2 and column 1.
    const int row = static_cast<int>(settings.alignment) / 3; // 0 upper, 1 middle, 2 lower
    const int col = static_cast<int>(settings.alignment) % 3; // 0 left, 1 centre, 2 right
    float top = box.y;
    // y grows upward from the box's bottom. Box height 100 with 40 of text puts the top at 70,
    // leaving 30 above and below.
    if (row == 1) top = (box.y + total) * 0.5f;
    if (row == 2) top = total;

    float baseline = top;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        // The first baseline sits one ascent below the top; later ones drop by their own line's
        // height. Top 70, ascent 16 and heights of 20 give 54, then 34.
        baseline = li == 0 ? top - l.ascent : baseline - l.height;
        float x = 0;
        if (col == 1) x = (box.x - l.width) * 0.5f;
        if (col == 2) x = box.x - l.width;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const StyledChar& c = chars[k];
            if (c.codepoint != U' ')
                out.push_back({c.codepoint, {x, baseline}, c.size, c.bold, c.hasColor, c.color});
            x += advances[k];
        }
    }
}

} // namespace engine

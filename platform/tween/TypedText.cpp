#include "platform/tween/TypedText.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr std::array<std::string_view, 4> kTagNames = {"b", "i", "color", "size"};

struct Tag {
    std::size_t length = 0; // bytes of the whole tag, 0 = not a tag
    std::string_view name;
    bool closing = false;
};

// A rich-text tag starting at text[i], if there is one.
Tag ReadTag(std::string_view text, std::size_t i) {
    if (text[i] != '<') return {};
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return {};
    std::string_view body = text.substr(i + 1, end - i - 1);
    Tag tag;
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    if (tag.closing && eq != std::string_view::npos) return {};
    for (std::string_view known : kTagNames) {
        if (name == known) {
            tag.name = known;
            tag.length = end - i + 1;
            return tag;
        }
    }
    return {};
}

std::size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1; // a stray continuation byte counts on its own
}

// Walks `text` up to `count` visible characters. Returns the byte position of the cut; `open`
// receives the tags still open there (their full opening text), innermost last.
std::size_t Cut(std::string_view text, std::size_t count, bool rich, std::array<std::string_view, 16>& open,
                std::size_t& openCount) {
    std::size_t i = 0;
    std::size_t seen = 0;
    openCount = 0;
    while (i < text.size()) {
        if (rich) {
            const Tag tag = ReadTag(text, i);
            if (tag.length > 0) {
                if (seen >= count && !tag.closing) break; // an opening tag after the cut belongs to the rest
                if (tag.closing) {
                    for (std::size_t k = openCount; k-- > 0;) {
                        if (open[k].substr(1, tag.name.size()) == tag.name) {
                            for (std::size_t m = k; m + 1 < openCount; ++m)
                                open[m] = open[m + 1];
                            --openCount;
                            break;
                        }
                    }
                } else if (openCount < open.size()) {
                    open[openCount++] = text.substr(i, tag.length);
                }
                i += tag.length;
                continue;
            }
        }
        if (seen >= count) break;
        i += CodePointLength(static_cast<unsigned char>(text[i]));
        ++seen;
    }
    return i < text.size() ? i : text.size();
}

std::string_view TagName(std::string_view openingTag) {
    std::string_view body = openingTag.substr(1, openingTag.size() - 2);
    return body.substr(0, body.find('='));
}

} // namespace

std::size_t VisibleLength(std::string_view text, bool richText) {
    std::size_t i = 0;
    std::size_t n = 0;
    while (i < text.size()) {
        if (richText) {
            const Tag tag = ReadTag(text, i);
            if (tag.length > 0) {
                i += tag.length;
                continue;
            }
        }
        i += CodePointLength(static_cast<unsigned char>(text[i]));
        ++n;
    }
    return n;
}

void TypeText(std::string& out, std::string_view from, std::string_view to, float progress, bool richText) {
    out.clear();
    const float p = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    const std::size_t total = VisibleLength(to, richText);
    const auto count = static_cast<std::size_t>(std::lround(p * static_cast<float>(total)));

    std::array<std::string_view, 16> open{};
    std::size_t openCount = 0;
    const std::size_t cut = Cut(to, count, richText, open, openCount);
    out.append(to.substr(0, cut));
    for (std::size_t k = openCount; k-- > 0;) {
        out += "</";
        out += TagName(open[k]);
        out += '>';
    }

    // The start text's remainder, with the styles that were open at its own cut.
    if (VisibleLength(from, richText) <= count) return;
    const std::size_t fromCut = Cut(from, count, richText, open, openCount);
    for (std::size_t k = 0; k < openCount; ++k)
        out.append(open[k]);
    out.append(from.substr(fromCut));
}

} // namespace engine

#include "platform/ui/Text.h"

namespace engine {

// Until the font rasteriser measures glyphs, an average advance of 0.55 em per character
// (tags of rich text skipped) stands in.
float TextBase::PreferredWidth() const {
    std::size_t glyphs = 0;
    bool inTag = false;
    for (char c : _text) {
        if (IsRich() && c == '<') inTag = true;
        if (!inTag && (static_cast<unsigned char>(c) & 0xC0) != 0x80) ++glyphs;
        if (IsRich() && c == '>') inTag = false;
    }
    return static_cast<float>(glyphs) * fontSize * 0.55f;
}

} // namespace engine

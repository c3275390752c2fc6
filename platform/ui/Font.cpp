/*
 * Loads TrueType files through stb_truetype and turns their glyphs into coverage pixels in shared
 * atlas pages. Load validates the file and builds the Font; Default does so lazily for the two
 * process-wide fonts. Metric methods scale the font's own units at each call, while GetGlyph
 * rasterises once per codepoint and pixel size, asks Place for room and caches the result. New
 * pixels stay in a page's CPU copy until Flush uploads them, so Flush has to run after the glyphs
 * are requested and before the pages are drawn.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Debug.h"

// Private to this file so another copy of stb in the program cannot clash with it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

// stb_truetype keeps a pointer into the font bytes instead of copying them, so data must stay
// unchanged for as long as info is used. Keeping both behind one heap pointer lets ownership move
// without moving either.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

constexpr int kMaxPages = 8;
// Far above any real font; a guard against reading a huge file whole.
constexpr std::streamoff kMaxFontBytes = std::streamoff{64} << 20;

// The tried flag separates a font not yet asked for from one that failed to load; both have a null
// font.
struct DefaultSlot {
    std::string path;
    std::shared_ptr<Font> font;
    bool tried = false;
};

DefaultSlot& Slot(bool bold) {
    static DefaultSlot slots[2] = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, false},
                                   {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr, false}};
    return slots[bold ? 1 : 0];
}

} // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // One read of the whole file: a font is most of a megabyte, too much to take a byte at a
    // time. Only a regular file has a size to trust (a folder's end may be anywhere).
    std::error_code ec;
    const bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream file;
    if (regular) file.open(path, std::ios::binary | std::ios::ate);
    // Opening at the end makes tellg the file's length. A file that was never opened, or failed to
    // open, gives -1, which the read check below turns into an error.
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : -1;
    if (size > kMaxFontBytes) {
        Debug::LogError("Font file '" + path + "' is too large (" + std::to_string(size) +
                        " bytes); text in this font is not drawn");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (size >= 0) {
        impl->data.resize(static_cast<std::size_t>(size));
        file.seekg(0);
        file.read(reinterpret_cast<char*>(impl->data.data()), static_cast<std::streamsize>(size));
    }
    if (size < 0 || !file) {
        Debug::LogError("Font file '" + path + "' cannot be read; text in this font is not drawn");
        return nullptr;
    }
    // An empty file reads without error, so it is caught here, before stb_truetype would look at
    // bytes that do not exist.
    const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Debug::LogError("Font file '" + path + "' is not a TrueType font; text in this font is not drawn");
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::make_shared<Font>(std::move(impl));
}

Font* Font::Default(bool bold) {
    DefaultSlot& slot = Slot(bold);
    if (!slot.tried) {
        // Set before loading, so that a failed load is remembered and later calls return nullptr
        // without reading or logging again.
        slot.tried = true;
        slot.font = Load(slot.path);
    }
    return slot.font.get();
}

// Dropping the slot's font also drops its glyphs and pages, so a pointer obtained earlier from
// Default must not be used after this. The new file is read at the next Default call, not here.
void Font::SetDefaultPath(bool bold, std::string path) {
    DefaultSlot& slot = Slot(bold);
    slot.path = std::move(path);
    slot.font.reset();
    slot.tried = false;
}

const std::string& Font::DefaultPath(bool bold) {
    return Slot(bold).path;
}

Font::Font(std::unique_ptr<Impl> impl)
    : _impl(std::move(impl)) {}
Font::~Font() = default;

// Sizes map to the em square, not to the ascent-to-descent height. With 2048 units per em, an
// ascent of 1536 at size 16 gives 1536 * 16 / 2048 = 12.
float Font::Ascent(float size) const {
    return static_cast<float>(_impl->ascent) * stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}

float Font::Descent(float size) const {
    return static_cast<float>(_impl->descent) * stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}

float Font::LineHeight(float size) const {
    // Descent is negative, so subtracting it adds the depth below the baseline: 1536 - (-512) + 0
    // = 2048 units.
    return static_cast<float>(_impl->ascent - _impl->descent + _impl->lineGap) *
           stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}

// The index does not depend on size, so one cache serves metrics and rasterising alike. A
// codepoint the font lacks gives index 0, its missing-glyph shape, and that answer is cached too.
int Font::GlyphIndex(char32_t codepoint) const {
    auto it = _glyphIndex.find(codepoint);
    if (it != _glyphIndex.end()) return it->second;
    const int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    _glyphIndex.emplace(codepoint, index);
    return index;
}

float Font::Advance(char32_t codepoint, float size) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, GlyphIndex(codepoint), &advance, &bearing);
    return static_cast<float>(advance) * stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    const int k = stbtt_GetGlyphKernAdvance(&_impl->info, GlyphIndex(left), GlyphIndex(right));
    return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&_impl->info, size);
}

// Reserves a w by h cell by filling shelves from left to right and stacking them upwards, on the
// last page only. The outputs are written only on success. A second attempt follows when the first
// had to add or clear pages.
bool Font::Place(int w, int h, int& page, int& x, int& y) {
    // Rejected up front, because an oversized cell would otherwise use up pages without ever
    // fitting.
    if (w > kPageSize || h > kPageSize) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (_pages.empty()) {
            AtlasPage p;
            p.texture = std::make_shared<Texture>();
            p.texture->name = "GlyphAtlas";
            p.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, Color32(255, 255, 255, 0));
            p.texture->SetPixels32(kPageSize, kPageSize, p.pixels);
            _pages.push_back(std::move(p));
        }
        AtlasPage& p = _pages.back();
        // On a 512 pixel page, a cell 20 wide at shelfX 500 would end at 520, so it opens a new
        // shelf above the tallest cell of the current one.
        if (p.shelfX + w > kPageSize) {
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h <= kPageSize) {
            page = static_cast<int>(_pages.size()) - 1;
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w;
            p.shelfHeight = std::max(p.shelfHeight, h);
            return true;
        }
        if (_pages.size() >= static_cast<std::size_t>(kMaxPages)) {
            // Every page is full: start over (glyphs are baked again as they are asked for).
            _pages.clear();
            // Cached glyphs hold page numbers and coordinates, so they must go together with the
            // pages they point into.
            _glyphs.clear();
        } else {
            AtlasPage fresh;
            fresh.texture = std::make_shared<Texture>();
            fresh.texture->name = "GlyphAtlas";
            fresh.pixels.assign(static_cast<std::size_t>(kPageSize) * kPageSize, Color32(255, 255, 255, 0));
            fresh.texture->SetPixels32(kPageSize, kPageSize, fresh.pixels);
            _pages.push_back(std::move(fresh));
        }
    }
    return false;
}

Font::Glyph Font::GetGlyph(char32_t codepoint, int pixelSize) {
    const int size = std::clamp(pixelSize, 1, 256);
    // Size occupies the upper 32 bits and the codepoint the lower 32, so the same character at two
    // sizes gets two entries.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(size) << 32) | static_cast<std::uint64_t>(codepoint);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;

    const float scale = stbtt_ScaleForMappingEmToPixels(&_impl->info, static_cast<float>(size));
    const int index = GlyphIndex(codepoint);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    Glyph g;
    int page = 0, px = 0, py = 0;
    // The two extra pixels leave a transparent border around the glyph, which keeps texture
    // filtering from picking up its neighbours. Blank glyphs skip this block and keep page -1.
    if (w > 0 && h > 0 && Place(w + 2, h + 2, page, px, py)) {
        _bitmap.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        stbtt_MakeGlyphBitmap(&_impl->info, _bitmap.data(), w, h, w, scale, scale, index);
        AtlasPage& p = _pages[static_cast<std::size_t>(page)];
        // The bitmap runs top down; the atlas, like every texture, bottom up.
        for (int r = 0; r < h; ++r) {
            // For h = 10 and py = 0, bitmap row 0 lands in atlas row 10 and row 9 in atlas row 1;
            // row 0 stays as border.
            const std::size_t row = static_cast<std::size_t>(py + 1 + (h - 1 - r)) * kPageSize;
            for (int c = 0; c < w; ++c)
                p.pixels[row + static_cast<std::size_t>(px + 1 + c)].a =
                    _bitmap[static_cast<std::size_t>(r) * static_cast<std::size_t>(w) +
                            static_cast<std::size_t>(c)];
        }
        p.dirty = true;
        constexpr float inv = 1.0f / kPageSize;
        g.page = page;
        g.u0 = static_cast<float>(px + 1) * inv;
        g.u1 = static_cast<float>(px + 1 + w) * inv;
        g.v0 = static_cast<float>(py + 1) * inv;
        g.v1 = static_cast<float>(py + 1 + h) * inv;
        g.left = static_cast<float>(x0);
        // The box is measured with y down from the baseline: a glyph reaching 3 pixels below it
        // has y1 = 3 and so bottom = -3.
        g.bottom = static_cast<float>(-y1);
        g.width = static_cast<float>(w);
        g.height = static_cast<float>(h);
    }
    // Added only after Place, which may empty this map. Blank glyphs are cached as well.
    _glyphs.emplace(key, g);
    return g;
}

void Font::Flush() {
    for (AtlasPage& p : _pages) {
        // Each upload sends a whole page, so unchanged pages are skipped.
        if (!p.dirty) continue;
        p.texture->SetPixels32(kPageSize, kPageSize, p.pixels);
        p.dirty = false;
    }
}

} // namespace engine

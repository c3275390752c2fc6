// Font: a TrueType font read with stb_truetype, measured at any size and rasterised into atlas
// pages (textures whose pixels are white with the glyph coverage in alpha) on first use.
//
// The default UI fonts are DejaVu Sans and DejaVu Sans Bold from the system font folder; they
// are loaded once per process and shared by every runtime (font files are read-only data).
// A missing or unreadable font file is logged once with its path; callers then skip text.
// stb_truetype trusts the font data it is given: load only font files that ship with the
// system or the game, never ones from outside input.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Texture.h"

namespace engine {

class Font {
public:
    /// A glyph baked at one pixel size. Offsets and sizes are pixels at that size, y up, from
    /// the pen position on the baseline.
    struct Glyph {
        int page = -1; ///< atlas page, -1 for glyphs without pixels (spaces)
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float left = 0, bottom = 0, width = 0, height = 0;
    };

    /// Reads a TrueType file; nullptr (logged with the path) when missing or not a font.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path);
    /// The default regular or bold UI font, or nullptr when its file is missing (logged once).
    [[nodiscard]] static Font* Default(bool bold);
    /// Reads the default regular or bold font from `path` from now on (content, tests).
    static void SetDefaultPath(bool bold, std::string path);
    [[nodiscard]] static const std::string& DefaultPath(bool bold);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics for a font size (the em in pixels or canvas units).
    [[nodiscard]] float Ascent(float size) const;
    /// Below the baseline, negative.
    [[nodiscard]] float Descent(float size) const;
    /// Distance between baselines.
    [[nodiscard]] float LineHeight(float size) const;
    [[nodiscard]] float Advance(char32_t codepoint, float size) const;
    [[nodiscard]] float Kerning(char32_t left, char32_t right, float size) const;

    /// The glyph at `pixelSize` (clamped to 1..256), baked on first use.
    [[nodiscard]] Glyph GetGlyph(char32_t codepoint, int pixelSize);
    /// Atlas page texture (valid until the pages are rebuilt; see Flush).
    [[nodiscard]] const TexturePtr& Page(int index) const {
        return _pages.at(static_cast<std::size_t>(index)).texture;
    }
    /// Pushes newly baked glyph pixels into the page textures (once per frame is enough).
    void Flush();
    [[nodiscard]] std::size_t PageCount() const { return _pages.size(); }

    struct Impl;
    /// Use Load.
    explicit Font(std::unique_ptr<Impl> impl);

private:
    static constexpr int kPageSize = 512;
    struct AtlasPage {
        TexturePtr texture;
        std::vector<Color32> pixels;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        bool dirty = false;
    };
    [[nodiscard]] int GlyphIndex(char32_t codepoint) const;
    bool Place(int w, int h, int& page, int& x, int& y);

    std::unique_ptr<Impl> _impl;
    mutable std::unordered_map<char32_t, int> _glyphIndex;
    std::unordered_map<std::uint64_t, Glyph> _glyphs;
    std::vector<AtlasPage> _pages;
    std::vector<unsigned char> _bitmap; // scratch
};

} // namespace engine

/*
 * Turns a level image into a labelled picture of the road, cut into strips stacked one below
 * another, with a legend underneath. RenderPreview refuses sizes that have no drawable lanes, then
 * a Painter works out the road's length, takes the layout from PreviewGeometry and paints on a
 * Canvas of that size. The painting steps share that canvas and later ones cover earlier ones, so
 * the bare road goes first and the tiles and the runner after it. Positions along the road are in
 * world units, image columns or road columns; image column 0 is road column 10, at z = 0. The
 * canvas counts rows from the top, and the flip to the texture's bottom-up order comes last.
 */
#include "content/runner/levels/LevelPreview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "content/runner/levels/LevelSource.h"
#include "game/common/Runner.h"
#include "game/level/LevelTiles.h"
#include "platform/ui/Font.h"

namespace content::runner {
namespace {

using engine::Color32;
using LevelTiles::TileKind;

constexpr Color32 kBackground{34, 38, 46, 255};
constexpr Color32 kRoad{84, 94, 112, 255};
constexpr Color32 kRoadAlt{92, 102, 120, 255}; // every other column, so columns can be counted
constexpr Color32 kLaneLine{120, 130, 150, 255};
constexpr Color32 kText{230, 232, 236, 255};
constexpr Color32 kDimText{150, 156, 168, 255};
constexpr Color32 kDark{20, 20, 24, 255};
// Marks what the level's author should look at: a colour that builds nothing, an enemy with no
// letter in the legend, or a cube whose colour is not exactly CubeColor.
constexpr Color32 kWarning{255, 60, 60, 255};
constexpr Color32 kRunner{60, 140, 255, 255};
constexpr Color32 kGate{255, 196, 40, 255};
// The multiplier sections alternate through these, like the finish materials do in play.
constexpr Color32 kSections[4] = {
    {120, 80, 200, 255}, {40, 160, 120, 255}, {220, 110, 50, 255}, {60, 120, 210, 255}};

constexpr int kLegendRow = 22;
constexpr int kLegendColumnWidth = 270;
// Entries run down a column before the next one starts. PreviewGeometry::For leaves room for three
// columns, so thirty entries fit; more need a wider picture or more rows.
constexpr int kLegendRows = 10;

// A picture in rows from the top, turned into a bottom-up texture at the end.
class Canvas {
public:
    Canvas(int width, int height)
        : _w(width)
        , _h(height)
        , _pixels(static_cast<std::size_t>(width * height), kBackground) {}

    // The rectangle is clipped to the canvas, so callers may pass one that hangs over an edge: x =
    // -2 with w = 5 paints columns 0 to 2. A width or height of zero or less paints nothing. The
    // colour replaces what was there, without blending.
    void Fill(int x, int y, int w, int h, Color32 c) {
        const int x0 = std::max(0, x), y0 = std::max(0, y);
        const int x1 = std::min(_w, x + w), y1 = std::min(_h, y + h);
        for (int yy = y0; yy < y1; ++yy)
            for (int xx = x0; xx < x1; ++xx)
                _pixels[Index(xx, yy)] = c;
    }

    // The border lies inside the rectangle, so a thicker one grows inwards and never touches the
    // neighbouring cells.
    void Outline(int x, int y, int w, int h, Color32 c, int thickness = 1) {
        Fill(x, y, w, thickness, c);
        Fill(x, y + h - thickness, w, thickness, c);
        Fill(x, y, thickness, h, c);
        Fill(x + w - thickness, y, thickness, h, c);
    }

    // Coverage runs from 0 to 255, and the 127 rounds the division to the nearest value. Mixing 34
    // towards 230 at coverage 128 gives (34 * 127 + 230 * 128 + 127) / 255 = 132; at 255 the
    // result is exactly the new colour.
    void Blend(int x, int y, Color32 c, int coverage) {
        if (x < 0 || y < 0 || x >= _w || y >= _h || coverage <= 0) return;
        Color32& p = _pixels[Index(x, y)];
        auto mix = [&](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>((a * (255 - coverage) + b * coverage + 127) / 255);
        };
        // The result is opaque whatever the alpha of `c`; only the coverage decides how strongly
        // it shows.
        p = Color32(mix(p.r, c.r), mix(p.g, c.g), mix(p.b, c.b), 255);
    }

    /// Draws `text` with its baseline at y; returns the width drawn. Skipped without a font.
    int Text(int x, int baseline, const std::string& text, int size, Color32 c) {
        engine::Font* font = engine::Font::Default(false);
        if (!font) return 0;
        float pen = static_cast<float>(x);
        for (const char ch : text) {
            // One byte is one character here, so text outside ASCII in UTF-8 would come out as
            // several glyphs. The cast keeps bytes above 127 from turning negative where char is
            // signed.
            const char32_t cp = static_cast<unsigned char>(ch);
            const engine::Font::Glyph g = font->GetGlyph(cp, size);
            font->Flush();
            // A glyph without a page has nothing to draw, but the pen still moves on by its
            // advance below.
            if (g.page >= 0) {
                const engine::Texture& page = *font->Page(g.page);
                // The glyph's corner is stored as a fraction of the page. Rounding, not
                // truncating, keeps a product such as 11.9999 from picking the texel before the
                // right one.
                const int u = static_cast<int>(std::lround(g.u0 * static_cast<float>(page.Width())));
                const int v = static_cast<int>(std::lround(g.v0 * static_cast<float>(page.Height())));
                const int w = static_cast<int>(g.width), h = static_cast<int>(g.height);
                const int left = static_cast<int>(std::lround(pen + g.left));
                // The glyph is measured upwards from the baseline while canvas rows grow
                // downwards, so the top edge is the baseline minus the glyph's bottom and height
                // together.
                const int top = baseline - static_cast<int>(g.bottom + g.height);
                // The page holds the glyph bottom row first, so canvas row 0 of the glyph reads
                // page row v + h - 1. The page's alpha serves as the coverage; its colour is not
                // used.
                for (int r = 0; r < h; ++r)
                    for (int col = 0; col < w; ++col)
                        Blend(left + col, top + r, c, page.GetPixel(u + col, v + (h - 1 - r)).a);
            }
            // The pen stays fractional between characters, so rounding errors do not add up over a
            // long line.
            pen += font->Advance(cp, static_cast<float>(size));
        }
        return static_cast<int>(pen) - x;
    }

    /// The width `text` would take.
    static int TextWidth(const std::string& text, int size) {
        // Adds up the same advances that Text moves its pen by, so centring agrees with what is
        // drawn. The sum is rounded up, and without a font it is 0.
        engine::Font* font = engine::Font::Default(false);
        if (!font) return 0;
        float w = 0;
        for (const char ch : text)
            w += font->Advance(static_cast<unsigned char>(ch), static_cast<float>(size));
        return static_cast<int>(std::ceil(w));
    }

    // Text wants a baseline, so the centre is moved down by about a third of the size: for size
    // 13, 13 * 7 / 20 = 4 pixels.
    void CentredText(int cx, int cy, const std::string& text, int size, Color32 c) {
        Text(cx - TextWidth(text, size) / 2, cy + size * 7 / 20, text, size, c);
    }

    // Row 0 of the canvas becomes row _h - 1 of the texture. The rows go into a new buffer, which
    // leaves the canvas as it was.
    [[nodiscard]] engine::TexturePtr ToTexture() const {
        auto texture = std::make_shared<engine::Texture>(_w, _h);
        std::vector<Color32> bottomUp(_pixels.size());
        for (int y = 0; y < _h; ++y)
            std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(Index(0, y)), _w,
                        bottomUp.begin() + static_cast<std::ptrdiff_t>(Index(0, _h - 1 - y)));
        texture->SetPixels32(_w, _h, std::move(bottomUp));
        // Point filtering keeps cell edges and small text sharp when the picture is shown
        // enlarged.
        texture->filterMode = engine::FilterMode::Point;
        return texture;
    }

private:
    // Does no range check: Fill clips and Blend tests the position before they ask for an index.
    // Widening before the multiplication keeps the product out of int.
    [[nodiscard]] std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(_w) + static_cast<std::size_t>(x);
    }
    int _w, _h;
    std::vector<Color32> _pixels;
};

// Weighted brightness, with weights that sum to 1000, so the limit is 140 on a scale of 255. The
// colour (60, 140, 255) gives 129190 and counts as dark, so it gets light ink.
bool Bright(Color32 c) {
    return c.r * 299 + c.g * 587 + c.b * 114 > 140000;
}

// The letter of a colour in the level legend, or '?'.
char LegendGlyph(Color32 c) {
    // The first match wins. Legend entries with alpha 0 are passed over, so a transparent entry
    // never lends its letter to a colour.
    for (const auto& g : content::runner::LevelLegend())
        if (g.color == c && g.color.a != 0) return g.glyph;
    return '?';
}

// The upper bound of the range is exclusive, hence the - 1: min 3 and max 6 read "3-5". The dash
// is there even when both ends are equal, and Tile splits the text at it.
std::string RangeText(std::size_t wallIndex) {
    const LevelTiles::HitPointRange hp = LevelTiles::WallHitPoints(wallIndex);
    return std::to_string(hp.min) + "-" + std::to_string(hp.max - 1);
}

// Paints one level. It keeps a reference to the level image, so the image must outlive it.
class Painter {
public:
    // Level number 0 takes the road length of level 3. The initialisers build on one another: the
    // road end feeds the geometry and the geometry sizes the canvas, so the members must stay
    // declared in that order.
    Painter(const engine::Texture& level, int levelNumber)
        : _level(level)
        , _number(levelNumber)
        , _roadEnd(LevelTiles::RoadEndZ(levelNumber == 0 ? 3 : levelNumber))
        , _g(PreviewGeometry::For(level.Height(), _roadEnd))
        , _canvas(_g.width, _g.height) {}

    engine::TexturePtr Paint() {
        Road();
        Tiles();
        Runner();
        Title();
        Legend();
        return _canvas.ToTexture();
    }

private:
    static constexpr int C = PreviewGeometry::Cell;

    // Fills the stretch [z0, z1) of `lane`, rows dy..dy+h of its cells, across strips.
    void Span(float z0, float z1, int lane, int dy, int h, Color32 c) {
        // World units that one pixel stands for: a column's length spread over the width of a
        // cell.
        const float unitsPerPixel = ::runner::ColumnLength / static_cast<float>(C);
        // Road rows stand at the centres of their columns, so the drawable road reaches half a
        // column past the first and the last row. What lies outside is cut off here.
        const float start = std::max(z0, LevelTiles::RoadStartZ - ::runner::ColumnLength / 2);
        const float end = std::min(z1, _roadEnd + ::runner::ColumnLength / 2);
        // One pass paints the part that lies within one column, because the next column may be on
        // another strip. For z from -1 to 4, the first pass paints -1 to 1.5 in road column 10 and
        // the second 1.5 to 4 in column 11. An empty stretch paints nothing.
        for (float z = start; z < end;) {
            // Road column of z: column k covers k*3 - 31.5 .. k*3 - 28.5 (its row stands at its centre).
            const float fromStart = z - (LevelTiles::RoadStartZ - ::runner::ColumnLength / 2);
            const int column = static_cast<int>(std::floor(fromStart / ::runner::ColumnLength));
            if (column >= _g.columns) break;
            const float columnEnd = LevelTiles::RoadStartZ - ::runner::ColumnLength / 2 +
                                    ::runner::ColumnLength * static_cast<float>(column + 1);
            const float stop = std::min(end, columnEnd);
            int x = 0, y = 0;
            _g.CellOrigin(column, lane, x, y);
            const float offset = fromStart - ::runner::ColumnLength * static_cast<float>(column);
            // The left edge rounds down and the right edge up, so pieces in neighbouring columns
            // meet without a gap, and the minimum of one pixel below keeps a very short piece
            // visible.
            const int px0 = x + static_cast<int>(std::floor(offset / unitsPerPixel));
            const int px1 = x + static_cast<int>(std::ceil((offset + stop - z) / unitsPerPixel));
            _canvas.Fill(px0, y + dy, std::max(1, px1 - px0), h, c);
            z = stop;
        }
    }

    void Road() {
        for (int rc = 0; rc < _g.columns; ++rc) {
            for (int lane = 0; lane < _g.lanes; ++lane) {
                int x = 0, y = 0;
                _g.CellOrigin(rc, lane, x, y);
                _canvas.Fill(x, y, C, C, rc % 2 ? kRoadAlt : kRoad);
                if (lane > 0) _canvas.Fill(x, y, C, 1, kLaneLine);
            }
            // Image column numbers above the strip, every fifth column.
            const int column = rc - 10;
            int x = 0, y = 0;
            _g.CellOrigin(rc, 0, x, y);
            // The ten road columns before the image starts would have negative numbers and get
            // none.
            if (column >= 0 && column % 5 == 0) {
                _canvas.Fill(x + C / 2, y - 5, 1, 5, kDimText);
                _canvas.CentredText(x + C / 2, y - 12, std::to_string(column), 10, kDimText);
            }
            // The first column of a strip also carries the strip's labels: the lane names in the
            // left margin, and the z at which the strip begins.
            if (rc % PreviewGeometry::ColumnsPerStrip == 0) {
                for (int lane = 0; lane < _g.lanes; ++lane) {
                    int lx = 0, ly = 0;
                    _g.CellOrigin(rc, lane, lx, ly);
                    _canvas.CentredText(PreviewGeometry::Margin / 2, ly + C / 2,
                                        "lane " + std::to_string(lane), 9, kDimText);
                }
                char z[32];
                std::snprintf(z, sizeof z, "z %g", static_cast<double>(LevelTiles::RoadStartZ) + 3.0 * rc);
                _canvas.Text(4, y - 8, z, 9, kDimText);
            }
        }
    }

    void Tiles() {
        const auto& walls = content::runner::WallStackColors();
        const int H = _level.Height();
        // With a height of 4 this is 2, so image row 3 lands in lane 0 and row 0 in lane 3. The
        // image's rows therefore run opposite to the lanes.
        const int halfHeight = H / 2; // whole rows, as the map loader counts them
        const float w = static_cast<float>(halfHeight);
        // Separator bars first, so the tiles they pass stay readable on top of them.
        for (const bool bars : {true, false})
            for (int x = 0; x < _level.Width(); ++x)
                for (int y = 0; y < H; ++y) {
                    const Color32 c = _level.GetPixel(x, y);
                    std::size_t wallIndex = 0;
                    const TileKind kind = LevelTiles::Classify(c, walls, &wallIndex);
                    // A transparent pixel is plain road. A visible colour that classifies as
                    // nothing goes on to Tile, which crosses it out in red.
                    if (kind == TileKind::Nothing && c.a == 0) continue;
                    const bool separator = kind == TileKind::Separator || kind == TileKind::SmallSeparator;
                    if (separator != bars) continue;
                    // The lane the loader puts the tile in: x = (H/2 - y) * 3, lane 0 at x = -3.
                    const int lane = static_cast<int>(std::lround(w - static_cast<float>(y))) + 1;
                    Tile(kind, c, wallIndex, x, lane);
                }
    }

    void Tile(TileKind kind, Color32 c, std::size_t wallIndex, int column, int lane) {
        const float z = ::runner::ColumnLength * static_cast<float>(column);
        const int rc = column + 10;
        const bool onRoad = rc < _g.columns && lane >= 0 && lane < _g.lanes;
        // The gate and multipliers span all lanes and lie further along the road, so they are
        // drawn even when the finish pixel itself is outside the lanes. Drawing them before the
        // pixel's own square keeps that square on top.
        if (kind == TileKind::Finish) {
            Finish(column);
            if (!onRoad) return;
        }
        if (!onRoad) return; // nothing to draw it on; check names it
        int x = 0, y = 0;
        _g.CellOrigin(rc, lane, x, y);
        const int cx = x + C / 2, cy = y + C / 2;
        switch (kind) {
        case TileKind::Nothing:
            // A colour that builds nothing: a red cross where it stands.
            for (int i = 3; i < C - 3; ++i) {
                // Each step paints two pixels across, which keeps the diagonals solid.
                _canvas.Fill(x + i, y + i, 2, 1, kWarning);
                _canvas.Fill(x + C - 1 - i, y + i, 2, 1, kWarning);
            }
            return;
        case TileKind::Separator:
        case TileKind::SmallSeparator: {
            // The separator stands on the lane's left edge, which is the top of its cell here;
            // the bar shows the stretch along which it holds the runner on its side.
            const float window = LevelTiles::SeparatorWindow(kind);
            const Color32 bar =
                kind == TileKind::Separator ? LevelTiles::SeparatorColor : LevelTiles::SmallSeparatorColor;
            // The window is measured from the separator in both directions, so the bar is twice as
            // long. Four pixel rows go in this lane and two in the lane above, which makes the bar
            // straddle the line between them.
            Span(z - window, z + window, lane, 0, 4, bar);
            if (lane > 0) Span(z - window, z + window, lane - 1, C - 2, 2, bar);
            _canvas.Fill(x + 2, y + 2, C - 4, C - 4, bar);
            _canvas.CentredText(cx, cy + 1, kind == TileKind::Separator ? "S" : "s", 13, kDark);
            return;
        }
        case TileKind::FinishBlank:
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    _canvas.Fill(x + 2 + i * (C - 4) / 2, y + 2 + j * (C - 4) / 2, (C - 4) / 2, (C - 4) / 2,
                                 (i + j) % 2 ? Color32(245, 245, 245, 255) : LevelTiles::FinishBlankColor);
            return;
        case TileKind::Finish:
            _canvas.Fill(x + 2, y + 2, C - 4, C - 4, kGate);
            _canvas.CentredText(cx, cy + 1, "F", 13, kDark);
            return;
        default:
            break;
        }
        // Walls, enemies, water, coins and cubes come through to here and start from a square in
        // their own colour. The alpha is forced to 255, since Fill copies it and a translucent
        // tile would leave a see-through patch in the picture.
        const Color32 fill = Color32(c.r, c.g, c.b, 255);
        _canvas.Fill(x + 2, y + 2, C - 4, C - 4, fill);
        const Color32 ink = Bright(fill) ? kDark : kText;
        if (kind == TileKind::Wall) {
            // The range is too wide for one line in a cell, so it is split after the dash: "3-"
            // above "5".
            const std::string range = RangeText(wallIndex);
            const std::size_t dash = range.find('-');
            _canvas.CentredText(cx, cy - 4, range.substr(0, dash + 1), 9, ink);
            _canvas.CentredText(cx, cy + 5, range.substr(dash + 1), 9, ink);
            return;
        }
        if (kind == TileKind::Enemy) {
            // The lookup uses the opaque colour, so the pixel's own alpha cannot keep a known
            // enemy from finding its letter.
            const char glyph = LegendGlyph(Color32(c.r, c.g, c.b, 255));
            _canvas.Fill(x + 2, y + 2, C - 4, C - 4, Color32(10, 10, 10, 255));
            _canvas.Outline(x + 2, y + 2, C - 4, C - 4, glyph == '?' ? kWarning : Color32(255, 90, 90, 255),
                            2);
            _canvas.CentredText(cx, cy + 1, std::string(1, glyph), 13,
                                glyph == '?' ? kWarning : Color32(255, 120, 120, 255));
            return;
        }
        const char* letter = kind == TileKind::Water ? "W" : kind == TileKind::Coin ? "o" : "c";
        _canvas.CentredText(cx, cy + 1, letter, 13, kind == TileKind::Water ? Color32(0, 70, 120, 255) : ink);
        // The square shows the pixel's real colour, so the outline is what tells that it still
        // builds a cube although it is not the cube colour.
        if (kind == TileKind::Cube && c != LevelTiles::CubeColor) _canvas.Outline(x, y, C, C, kWarning, 2);
    }

    // Places everything by distance from the finish pixel's z. Tiles goes through the image column
    // by column, so tiles in later columns are painted over these sections.
    void Finish(int column) {
        const float base = ::runner::ColumnLength * static_cast<float>(column);
        for (int l = 0; l < LevelTiles::FinishMultiplierCount; ++l) {
            const float z0 = base + LevelTiles::FinishMultiplierOffset +
                             LevelTiles::FinishMultiplierLength * static_cast<float>(l);
            const float z1 = z0 + LevelTiles::FinishMultiplierLength;
            // Stopping 0.6 units short leaves a fifth of a column of road between sections. With
            // four colours, the fifth section looks like the first again. Span cuts off what lies
            // past the road's end.
            for (int lane = 0; lane < _g.lanes; ++lane)
                Span(z0, z1 - 0.6f, lane, 0, C, kSections[l % 4]);
            // The label in the middle of the section, in the second lane.
            const float mid = (z0 + z1) / 2;
            // The road column whose centre is nearest to the middle of the section: with the road
            // starting at -30, a middle of z = 31 gives 61 / 3, rounded to 20. A section whose
            // middle is past the last column gets no label.
            const int rc =
                static_cast<int>(std::lround((mid - LevelTiles::RoadStartZ) / ::runner::ColumnLength));
            if (rc < _g.columns) {
                int x = 0, y = 0;
                // The label is centred on the bottom edge of this cell, which with four lanes is
                // the middle of the road.
                _g.CellOrigin(rc, std::min(1, _g.lanes - 1), x, y);
                _canvas.CentredText(x + C / 2, y + C, std::to_string(l + 1) + "X", 16, kText);
            }
        }
        // The gate across the road.
        for (int lane = 0; lane < _g.lanes; ++lane)
            Span(base + LevelTiles::FinishGateOffset - 1.5f, base + LevelTiles::FinishGateOffset + 1.5f, lane,
                 0, C, kGate);
        // Uses the same rounding as the labels above, so the word stands over the column where the
        // gate is drawn.
        const int gateColumn =
            static_cast<int>(std::lround((base + LevelTiles::FinishGateOffset - LevelTiles::RoadStartZ) / 3));
        if (gateColumn < _g.columns) {
            int x = 0, y = 0;
            _g.CellOrigin(gateColumn, 0, x, y);
            // In place of the column numbers about the gate, so it reads as this strip's.
            _canvas.Fill(x - 2 * C, y - PreviewGeometry::StripGap + 6, 5 * C, PreviewGeometry::StripGap - 6,
                         kBackground);
            _canvas.CentredText(x + C / 2, y - 12, "FINISH", 11, kGate);
            _canvas.Fill(x + C / 2, y - 5, 1, 5, kGate);
        }
    }

    void Runner() {
        // The runner starts at z = 0 in the lane at x = 0.
        int x = 0, y = 0;
        _g.CellOrigin(10, std::min(1, _g.lanes - 1), x, y);
        for (int i = 0; i < C - 6; ++i) {
            // A triangle pointing along the road: the half height shrinks from (C - 6) / 2 at the
            // left to 0 at the tip, and a height of 2 * half + 1 keeps it symmetrical about the
            // middle of the lane.
            const int half = (C - 6 - i) / 2;
            _canvas.Fill(x + 3 + i, y + C / 2 - half, 1, 2 * half + 1, kRunner);
        }
    }

    void Title() {
        // Indexed by the value of TileKind, so the array must have room for every kind that
        // Classify can return.
        int counts[10] = {};
        const auto& walls = content::runner::WallStackColors();
        // Counts every pixel of the image, including those that fall outside the lanes and are not
        // drawn as tiles.
        for (const Color32& c : _level.GetPixels32())
            counts[static_cast<int>(LevelTiles::Classify(c, walls))]++;
        // A long level name is cut to fit, which may also drop counts from the end of the line.
        char text[200];
        std::snprintf(text, sizeof text,
                      "%s  %d columns, road to z = %g   cubes %d, coins %d, walls %d, enemies %d, water %d",
                      _level.name.empty() ? "level" : _level.name.c_str(), _level.Width(),
                      static_cast<double>(_roadEnd), counts[static_cast<int>(TileKind::Cube)],
                      counts[static_cast<int>(TileKind::Coin)], counts[static_cast<int>(TileKind::Wall)],
                      counts[static_cast<int>(TileKind::Enemy)], counts[static_cast<int>(TileKind::Water)]);
        _canvas.Text(8, 22, text, 13, kText);
        (void)_number;
    }

    // The index sets the place: entry 13 goes to the second column, fourth row, at x = 278 and 66
    // pixels below legendTop. The swatch receives its top left corner.
    void LegendEntry(int index, const std::function<void(int, int)>& swatch, const std::string& label) {
        const int x = 8 + (index / kLegendRows) * kLegendColumnWidth;
        const int y = _g.legendTop + (index % kLegendRows) * kLegendRow;
        swatch(x, y);
        _canvas.Text(x + C + 8, y + 14, label, 11, kText);
    }

    void Legend() {
        _canvas.Text(8, _g.legendTop - 8,
                     "legend (the runner goes left to right; lane 0 is the left lane, x = -3)", 11, kDimText);
        // The running index places the entries in the order of the calls. Ten are fixed, and the
        // wall colours and the enemies in the legend add one each, all of which must fit in the
        // three columns.
        int i = 0;
        // Returns a swatch painter that holds copies of the colours and the letter, because the
        // parameters are gone by the time LegendEntry calls it.
        auto square = [&](Color32 c, const std::string& letter, Color32 ink) {
            return [this, c, letter, ink](int x, int y) {
                _canvas.Fill(x, y, C - 4, C - 4, c);
                _canvas.CentredText(x + (C - 4) / 2, y + (C - 4) / 2 + 1, letter, 12, ink);
            };
        };
        LegendEntry(i++, square(LevelTiles::CubeColor, "c", kDark), "cube to collect (+1 tower)");
        LegendEntry(i++, square(LevelTiles::CoinColor, "o", kDark), "coin");
        const auto& walls = content::runner::WallStackColors();
        // The letter here is the wall's index in the stack colours, while a wall on the road shows
        // its hit points; the label ties the two together.
        for (std::size_t w = 0; w < walls.size(); ++w)
            LegendEntry(i++, square(walls[w], std::to_string(w), Bright(walls[w]) ? kDark : kText),
                        "wall, " + RangeText(w) + " hit points (a shot: 2)");
        for (const auto& g : content::runner::LevelLegend())
            if (LevelTiles::IsEnemyColor(g.color))
                LegendEntry(
                    i++,
                    square(Color32(10, 10, 10, 255), std::string(1, g.glyph), Color32(255, 120, 120, 255)),
                    g.meaning);
        LegendEntry(i++, square(LevelTiles::WaterColor, "W", Color32(0, 70, 120, 255)),
                    "water: a tower cube each");
        LegendEntry(i++, square(LevelTiles::SeparatorColor, "S", kDark), "separator; bar = where it holds");
        LegendEntry(i++, square(LevelTiles::SmallSeparatorColor, "s", kDark), "small separator");
        LegendEntry(i++, square(LevelTiles::FinishBlankColor, "x", kText), "finish blank (chequer)");
        LegendEntry(i++, square(kGate, "F", kDark), "finish pixel, gate 15 on");
        LegendEntry(i++, square(kSections[0], "X", kText),
                    "multipliers 1X-10X, " +
                        std::to_string(static_cast<int>(LevelTiles::FinishMultiplierLength)) + " each");
        LegendEntry(
            i++,
            [this](int x, int y) {
                // The same triangle as Runner draws, moved to the corner of the swatch.
                for (int k = 0; k < C - 6; ++k) {
                    const int half = (C - 6 - k) / 2;
                    _canvas.Fill(x + k, y + (C - 4) / 2 - half, 1, 2 * half + 1, kRunner);
                }
            },
            "runner's start (z = 0)");
        LegendEntry(
            i++, [this](int x, int y) { _canvas.Outline(x, y, C - 4, C - 4, kWarning, 2); },
            "red: builds nothing or not what it looks");
    }

    const engine::Texture& _level;
    int _number;
    float _roadEnd;
    PreviewGeometry _g;
    Canvas _canvas;
};

} // namespace

PreviewGeometry PreviewGeometry::For(int lanes, float roadEndZ) {
    PreviewGeometry g;
    g.lanes = std::clamp(lanes, 1, 16);
    // Both end rows count, hence the + 1: a road from -30 to 270 has 300 / 3 + 1 = 101 columns.
    g.columns =
        static_cast<int>(std::lround((roadEndZ - LevelTiles::RoadStartZ) / ::runner::ColumnLength)) + 1;
    // Rounds up, so a last strip that is only partly filled still gets its full height.
    g.strips = (g.columns + ColumnsPerStrip - 1) / ColumnsPerStrip;
    g.width = Margin + ColumnsPerStrip * Cell + 16;
    // A narrow strip must not cut off the legend, which needs at least 8 + 3 * 270 = 818 pixels.
    g.width = std::max(g.width, 8 + 3 * kLegendColumnWidth);
    // The 30 pixels leave room for the legend's heading, whose baseline is 8 pixels above
    // legendTop.
    g.legendTop = Top + g.strips * (StripGap + g.lanes * Cell) + 30;
    g.height = g.legendTop + kLegendRows * kLegendRow + 8;
    return g;
}

// The gap belongs above the lanes of its own strip, where the column numbers and the FINISH label
// go. Expects a road column of 0 or more and checks neither argument against the layout.
void PreviewGeometry::CellOrigin(int roadColumn, int lane, int& x, int& y) const {
    const int strip = roadColumn / ColumnsPerStrip;
    x = Margin + (roadColumn % ColumnsPerStrip) * Cell;
    y = Top + strip * (StripGap + lanes * Cell) + StripGap + lane * Cell;
}

// Takes an image column, unlike CellOrigin, and shifts it by the ten road columns that lie before
// the image.
void PreviewGeometry::TileCentre(int column, int lane, int& x, int& y) const {
    CellOrigin(column + 10, lane, x, y);
    x += Cell / 2;
    y += Cell / 2;
}

// Heights above 16 are refused here because the geometry clamps the lanes to 16 and would
// otherwise lay out fewer lanes than the image has rows. An empty image fails too, with its size
// in the message.
engine::Result<engine::TexturePtr> RenderPreview(const engine::Texture& level, int levelNumber) {
    if (level.Width() <= 0 || level.Height() <= 0 || level.Height() > 16)
        return engine::Result<engine::TexturePtr>::Failure("a " + std::to_string(level.Width()) + " x " +
                                                           std::to_string(level.Height()) +
                                                           " image has no lanes to draw");
    return Painter(level, levelNumber).Paint();
}

} // namespace content::runner

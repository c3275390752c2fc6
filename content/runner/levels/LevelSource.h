// LevelSource: the text form of a runner level and its translation into the level image the
// map loader reads. A level is drawn one character per tile: each text row is a lane (the
// first row the leftmost, x = -3) and each column one step of 3 units along the road.
//
//   # comment lines start with '#'
//   ....cccc..o..1......W.F      <- lane x = -3
//   ....cccc..o..1......W..      <- lane x = 0
//   ........S.o.....A...W..      <- lane x = 3
//   ........S.o.........W..      <- lane x = 6
//
// Long levels may be written in blocks: blank lines separate blocks of the same number of
// rows, and the blocks are joined left to right. The legend (LevelLegend) gives the colour
// of every character; the wall and enemy colours are the ones the runner scene is built
// with, so the images and the scene cannot drift apart.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/render/Texture.h"
#include "platform/storage/Result.h"

namespace content::runner {

/// One character of the level text and the pixel it stands for.
struct LevelGlyph {
    char glyph;
    engine::Color32 color;
    const char* meaning;
};

/// Every character a level text may use ('.' is an empty, transparent tile).
[[nodiscard]] std::span<const LevelGlyph> LevelLegend();

/// The wall stack colours; the position of a colour selects the wall's hit points.
[[nodiscard]] const std::array<engine::Color32, 5>& WallStackColors();

/// The near-black colours that stand for enemies, in the order of their templates.
[[nodiscard]] const std::array<engine::Color32, 3>& EnemyColors();

/// The image of a level text; errors name `sourceName`, the line and the column.
[[nodiscard]] engine::Result<engine::TexturePtr> ParseLevelSource(std::string_view text,
                                                                  std::string_view sourceName);

} // namespace content::runner

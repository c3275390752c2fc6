/*
 * Turns drawn level text into a level image in two passes. ParseLevelSource first cuts the text
 * into blocks of rows and compares their sizes, then allocates the image at the summed width and
 * paints each character in its legend colour. The first problem found ends the call with a
 * Failure, so a partly painted image never leaves it.
 */
#include "content/runner/levels/LevelSource.h"

#include <string>
#include <vector>

#include "game/level/LevelTiles.h"

namespace content::runner {
namespace {

using engine::Color32;

constexpr std::array<Color32, 5> kWallColors = {
    Color32(255, 0, 255, 255),  // 5 to 14 hit points
    Color32(255, 136, 0, 255),  // 6 to 9
    Color32(0, 140, 255, 255),  // 10 to 13
    Color32(140, 60, 255, 255), // 14 to 18
    Color32(235, 20, 80, 255),  // 19 to 24
};

constexpr std::array<Color32, 3> kEnemyColors = {
    Color32(0, 0, 0, 255),
    Color32(0, 0, 1, 255),
    Color32(0, 0, 2, 255),
};

// The wall and enemy entries take their colours from the arrays above, so reordering an array also
// changes what '0' to '4' or 'A' to 'C' paint.
constexpr LevelGlyph kLegend[] = {
    {'.', Color32(0, 0, 0, 0), "nothing"},
    {'c', LevelTiles::CubeColor, "cube to collect"},
    {'o', LevelTiles::CoinColor, "coin"},
    {'0', kWallColors[0], "wall, 5 to 14 hit points"},
    {'1', kWallColors[1], "wall, 6 to 9 hit points"},
    {'2', kWallColors[2], "wall, 10 to 13 hit points"},
    {'3', kWallColors[3], "wall, 14 to 18 hit points"},
    {'4', kWallColors[4], "wall, 19 to 24 hit points"},
    {'A', kEnemyColors[0], "enemy: spike block"},
    {'B', kEnemyColors[1], "enemy: hurdle"},
    {'C', kEnemyColors[2], "enemy: crusher stack"},
    {'S', LevelTiles::SeparatorColor, "separator (29 long) on the lane's left edge"},
    {'s', LevelTiles::SmallSeparatorColor, "small separator (17 long) on the lane's left edge"},
    {'W', LevelTiles::WaterColor, "water block"},
    {'x', LevelTiles::FinishBlankColor, "finish blank"},
    {'F', LevelTiles::FinishColor, "the finish and its ten multipliers"},
};

const LevelGlyph* Glyph(char c) {
    for (const LevelGlyph& g : kLegend)
        if (g.glyph == c) return &g;
    return nullptr;
}

std::string Where(std::string_view name, int line) {
    return std::string(name) + ":" + std::to_string(line);
}

} // namespace

std::span<const LevelGlyph> LevelLegend() {
    return kLegend;
}

const std::array<Color32, 5>& WallStackColors() {
    return kWallColors;
}

const std::array<Color32, 3>& EnemyColors() {
    return kEnemyColors;
}

engine::Result<engine::TexturePtr> ParseLevelSource(std::string_view text, std::string_view sourceName) {
    struct Row {
        std::string_view cells;
        int line;
    };
    // The list starts with one empty block so that back() is valid from the first line on. The
    // rows are views into text, not copies.
    std::vector<std::vector<Row>> blocks(1);
    int lineNumber = 0;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // The carriage return goes first, since blanks in front of it would otherwise not be at
        // the end. Leading blanks stay and are later refused as unknown characters.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        // Tested before the blank-line case, so a comment between two rows does not split their
        // block, though its line still counts in error messages.
        if (!line.empty() && line.front() == '#') continue;
        if (line.empty()) {
            // Several blank lines in a row, or blank lines before the first row, open no extra
            // block.
            if (!blocks.back().empty()) blocks.emplace_back();
            continue;
        }
        blocks.back().push_back({line, lineNumber});
        if (end == text.size()) break;
    }
    // Blank lines at the end leave one empty block behind; without this it would fail the row
    // count below. Text with no rows ends up with no blocks at all.
    if (blocks.back().empty()) blocks.pop_back();
    if (blocks.empty())
        return engine::Result<engine::TexturePtr>::Failure(std::string(sourceName) + ": no level rows");

    const std::size_t lanes = blocks.front().size();
    std::size_t width = 0;
    for (const auto& block : blocks) {
        if (block.size() != lanes)
            return engine::Result<engine::TexturePtr>::Failure(
                Where(sourceName, block.front().line) + ": a block of " + std::to_string(block.size()) +
                " rows; every block needs " + std::to_string(lanes) + " (one per lane)");
        for (const Row& row : block)
            if (row.cells.size() != block.front().cells.size())
                return engine::Result<engine::TexturePtr>::Failure(
                    Where(sourceName, row.line) + ": " + std::to_string(row.cells.size()) +
                    " columns where its block has " + std::to_string(block.front().cells.size()));
        // Blocks may differ in width: one of 40 columns and one of 25 give an image 65 wide.
        width += block.front().cells.size();
    }

    auto image = std::make_shared<engine::Texture>(static_cast<int>(width), static_cast<int>(lanes),
                                                   Color32(0, 0, 0, 0));
    image->name = std::string(sourceName);
    image->filterMode = engine::FilterMode::Point;
    int x0 = 0;
    for (const auto& block : blocks) {
        // Rows run down the text while y runs up the image: with four lanes, row 0 goes to y = 3
        // and row 3 to y = 0.
        for (std::size_t r = 0; r < lanes; ++r) {
            const Row& row = block[r];
            for (std::size_t col = 0; col < row.cells.size(); ++col) {
                const LevelGlyph* g = Glyph(row.cells[col]);
                // The column reported counts from 1 within the block's own row, not across the
                // joined image.
                if (!g)
                    return engine::Result<engine::TexturePtr>::Failure(
                        Where(sourceName, row.line) + ", column " + std::to_string(col + 1) + ": '" +
                        std::string(1, row.cells[col]) + "' is not in the level legend");
                // The first text row is the top image row, the lane furthest to the left.
                image->SetPixel(x0 + static_cast<int>(col), static_cast<int>(lanes - 1 - r), g->color);
            }
        }
        x0 += static_cast<int>(block.front().cells.size());
    }
    return engine::Result<engine::TexturePtr>(std::move(image));
}

} // namespace content::runner

// The level preview: tiles are drawn in their colours at the cells where the loader lays them,
// the road between them stays road, the finish lays its multipliers, and the command writes a
// picture that reads back whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/leveltool/LevelTool.h"
#include "content/runner/levels/LevelPreview.h"
#include "content/runner/levels/LevelSource.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/PngEncoder.h"

using content::runner::PreviewGeometry;
using engine::Color32;
namespace fs = std::filesystem;

namespace {

// The preview pixel at (x, y) counted from its top-left corner.
Color32 At(const engine::Texture& t, int x, int y) {
    return t.GetPixel(x, t.Height() - 1 - y);
}

// A pixel inside the tile of image (column, lane), clear of its letter.
Color32 InTile(const engine::Texture& t, const PreviewGeometry& g, int column, int lane) {
    int x = 0, y = 0;
    g.CellOrigin(column + 10, lane, x, y);
    return At(t, x + 3, y + 3);
}

} // namespace

TEST(LevelPreview, TilesAreDrawnInTheirColoursWhereTheLoaderLaysThem) {
    engine::Texture level(24, 4, Color32(0, 0, 0, 0));
    auto put = [&](int column, int lane, Color32 c) { level.SetPixel(column, 3 - lane, c); };
    const Color32 wall = content::runner::WallStackColors()[2];
    put(2, 0, LevelTiles::CubeColor);
    put(3, 1, LevelTiles::CoinColor);
    put(4, 2, wall);
    put(5, 3, LevelTiles::WaterColor);
    put(6, 1, LevelTiles::SeparatorColor);
    put(7, 2, {12, 12, 50, 255}); // builds nothing: marked in red
    put(20, 0, LevelTiles::FinishColor);
    auto preview = content::runner::RenderPreview(level, 3);
    ASSERT_TRUE(preview) << preview.Error();
    const engine::Texture& p = *preview.Value();
    const PreviewGeometry g = PreviewGeometry::For(4, LevelTiles::RoadEndZ(3));
    ASSERT_EQ(p.Width(), g.width);
    ASSERT_EQ(p.Height(), g.height);

    EXPECT_EQ(InTile(p, g, 2, 0), LevelTiles::CubeColor);
    EXPECT_EQ(InTile(p, g, 3, 1), LevelTiles::CoinColor);
    EXPECT_EQ(InTile(p, g, 4, 2), wall);
    EXPECT_EQ(InTile(p, g, 5, 3), LevelTiles::WaterColor);
    EXPECT_EQ(InTile(p, g, 6, 1), LevelTiles::SeparatorColor);
    // Empty road keeps the road's colour, not a tile's: one lane over from each tile.
    const Color32 road = InTile(p, g, 2, 2);
    for (const Color32 tile : {LevelTiles::CubeColor, LevelTiles::CoinColor, wall, LevelTiles::WaterColor})
        EXPECT_NE(road, tile);
    EXPECT_NE(InTile(p, g, 3, 3), LevelTiles::CoinColor);
    {
        // The colour that builds nothing gets a red cross through its cell.
        int x = 0, y = 0;
        g.CellOrigin(7 + 10, 2, x, y);
        const Color32 mark = At(p, x + PreviewGeometry::Cell / 2, y + PreviewGeometry::Cell / 2);
        EXPECT_GT(mark.r, 200);
        EXPECT_LT(mark.g, 100);
    }
    // The separator's bar runs along its lane's left edge (the top of the cell) for its stretch.
    {
        int x = 0, y = 0;
        g.CellOrigin(6 + 10 + 3, 1, x, y);
        EXPECT_EQ(At(p, x + 4, y + 1), LevelTiles::SeparatorColor);
        EXPECT_NE(At(p, x + 4, y + PreviewGeometry::Cell / 2), LevelTiles::SeparatorColor);
    }
    // The finish pixel at column 20 lays ten sections from z = 90 on: every lane of the road
    // near the first section's start and the tenth's end is covered by a section, not road.
    const float sectionsEnd = 90 + LevelTiles::FinishMultiplierLength * LevelTiles::FinishMultiplierCount;
    for (float z : {95.0f, sectionsEnd - 3})
        for (int lane = 0; lane < 4; ++lane) {
            int x = 0, y = 0;
            g.CellOrigin(static_cast<int>((z + 30) / 3), lane, x, y);
            const Color32 c = At(p, x + 2, y + 2);
            EXPECT_NE(c, road) << "z " << z << ", lane " << lane;
            EXPECT_NE(c, Color32(84, 94, 112, 255)) << "z " << z << ", lane " << lane;
        }
    // Past the tenth section the road is bare again.
    {
        int x = 0, y = 0;
        g.CellOrigin(static_cast<int>((sectionsEnd + 10 + 30) / 3), 1, x, y);
        const Color32 bare = At(p, x + 2, y + 2);
        EXPECT_LT(std::abs(bare.r - bare.b), 60) << "the road's grey-blue";
        EXPECT_LT(bare.r, 130);
    }
    // The runner's start: a blue mark at z = 0 in the lane at x = 0.
    {
        int x = 0, y = 0;
        g.CellOrigin(10, 1, x, y);
        const Color32 runner = At(p, x + 5, y + PreviewGeometry::Cell / 2);
        EXPECT_GT(runner.b, runner.r + 100);
    }
}

TEST(LevelPreview, TheCommandWritesAPictureOfAShippedLevel) {
    const fs::path out =
        fs::temp_directory_path() / ("stackrun_preview_" + std::to_string(::getpid()) + ".png");
    const fs::path level = fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels" / "0001.png";
    std::ostringstream o, e;
    ASSERT_EQ(leveltool::RunLevelTool({"preview", level.string(), out.string()}, o, e), 0) << e.str();
    auto picture = engine::PngDecoder::DecodeFile(out);
    ASSERT_TRUE(picture) << picture.Error();
    const PreviewGeometry g = PreviewGeometry::For(4, LevelTiles::RoadEndZ(1));
    EXPECT_EQ(picture.Value()->Width(), g.width);
    EXPECT_EQ(picture.Value()->Height(), g.height);
    EXPECT_TRUE(e.str().empty()) << e.str();
    fs::remove(out);

    // A picture that cannot be written is an error, and leaves nothing behind.
    const fs::path nowhere =
        fs::temp_directory_path() / ("stackrun_no_such_folder_" + std::to_string(::getpid()));
    e.str("");
    EXPECT_EQ(leveltool::RunLevelTool({"preview", level.string(), (nowhere / "p.png").string()}, o, e), 1);
    EXPECT_NE(
        e.str().find("p.png' could not be written (create: No such file or directory); nothing was written"),
        std::string::npos)
        << e.str();
    EXPECT_FALSE(fs::exists(nowhere));

    EXPECT_EQ(leveltool::RunLevelTool({"preview", level.string()}, o, e), 2);
    EXPECT_EQ(leveltool::RunLevelTool({"preview", "/no/such.png", out.string()}, o, e), 2);
    EXPECT_FALSE(fs::exists(out));
}

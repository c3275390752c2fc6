// The level checker: each fault of a level image alone, named with its place; a good image and
// the shipped levels pass; files that are not level images fail with one clear error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/leveltool/LevelTool.h"
#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelSource.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngEncoder.h"

using content::CheckReport;
using engine::Color32;
namespace fs = std::filesystem;

namespace {

// Pixel (column, lane) as a paint program addresses it: lane 0 is the top row.
void Put(engine::Texture& t, int column, int lane, Color32 c) {
    // The texture keeps its bottom row first, so the lane is flipped here: in a four-row image
    // lane 0 lands at y = 3 and lane 3 at y = 0. The checker reports lanes from the top as well,
    // so the numbers given to Put can be compared directly with those in a finding.
    t.SetPixel(column, t.Height() - 1 - lane, c);
}

// A small sound level: cubes, a coin, a wall, a finish at column 15.
engine::Texture GoodLevel(int width = 20, int height = 4) {
    // The image starts fully transparent, and tiles reach as far as column 15, so the width must
    // be at least 16. The fault cases paint on cells left clear here, such as column 12, lane 2 or
    // column 8, lane 0. Moving a tile can therefore hide a fault or add a second finding.
    engine::Texture t(width, height, Color32(0, 0, 0, 0));
    for (int c = 2; c < 6; ++c)
        Put(t, c, 1, LevelTiles::CubeColor);
    Put(t, 7, 0, LevelTiles::CoinColor);
    Put(t, 9, 2, content::runner::WallStackColors()[1]);
    Put(t, 11, 3, content::runner::EnemyColors()[0]);
    Put(t, 12, 1, LevelTiles::SeparatorColor);
    // The water spans four lanes at most, so a shorter image is not written past its edge and a
    // five-row image keeps its last row empty.
    for (int lane = 0; lane < std::min(height, 4); ++lane)
        Put(t, 14, lane, LevelTiles::WaterColor);
    Put(t, 15, 0, LevelTiles::FinishColor);
    return t;
}

// Puts one finding on each line, as "error near-miss @12,2: ...", for the failure messages. A
// column or lane of -1 means the finding names no such place.
std::string Describe(const CheckReport& r) {
    std::string s;
    for (const auto& f : r.findings)
        s += f.severity + " " + f.kind + " @" + std::to_string(f.column) + "," + std::to_string(f.lane) +
             ": " + f.message + "\n";
    return s;
}

fs::path TempDir(const std::string& name) {
    // The test's name and the process id keep folders apart when tests run side by side. Leftovers
    // under the same name are removed first, because a stray image would change the result of a
    // check over the whole folder. The caller removes the folder when it is done.
    fs::path dir =
        fs::temp_directory_path() / ("stackrun_leveltool_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the checker opens it. An empty vector still creates a file, of zero
    // bytes.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Png(const engine::Texture& t) {
    auto bytes = engine::PngEncoder::Encode(t);
    EXPECT_TRUE(bytes) << bytes.Error();
    return bytes.Value();
}

} // namespace

// The fault cases rest on this baseline: they expect exactly one finding, so one raised by the
// good image itself would break them too. An empty list asks for more than Passed(), which also
// accepts warnings.
TEST(LevelCheck, AGoodImagePassesWithoutAFinding) {
    const CheckReport r = content::runner::CheckImage(GoodLevel(), "0001.png", 1);
    EXPECT_TRUE(r.Passed());
    EXPECT_TRUE(r.findings.empty()) << Describe(r);
}

TEST(LevelCheck, EachFaultAloneIsNamedWithItsPlace) {
    // A case spoils a fresh good image and gives the one finding expected. The last three members
    // have defaults, so a row names them only when it needs another road length or image size;
    // they are positional, so giving a width means giving the level first.
    struct Case {
        const char* name;
        std::function<void(engine::Texture&)> spoil;
        const char* severity;
        const char* kind;
        int column, lane;
        const char* message; // the finding's message contains this
        int level = 1;
        int width = 20, height = 4;
    };
    // The second wall colour, (255, 136, 0) by the message expected below. The case lowers its
    // green by 4 and paints (255, 132, 0), which must be reported as a near miss of this wall.
    const Color32 wall1 = content::runner::WallStackColors()[1];
    // For the road cases, a column is 3 units of z: column 153 lies at 459, past the end at 456,
    // which is column 152. That image is 160 wide so that the column exists. On level 2 the finish
    // stands at 123, one past the last column allowed, and the old finish is cleared first so that
    // it does not count as a second one.
    const Case cases[] = {
        {"a separator one off builds a cube",
         [](auto& t) {
             Put(t, 12, 2, {140, 198, 63, 255});
         },
         "error", "near-miss", 12, 2,
         "(140, 198, 63) at column 12, lane 2 is not a separator (141, 198, 63); it builds a cube"},
        {"water with soft alpha builds nothing",
         [](auto& t) {
             Put(t, 3, 3, {0, 255, 255, 250});
         },
         "error", "near-miss", 3, 3,
         "(0, 255, 255, 250) at column 3, lane 3 is not a water block (0, 255, 255); it builds nothing"},
        {"a wall colour a little off",
         [&](auto& t) { Put(t, 8, 0, Color32(wall1.r, wall1.g - 4, wall1.b, 255)); }, "error", "near-miss", 8,
         0, "is not a wall (6 to 9 hit points) (255, 136, 0)"},
        {"too dark for a cube",
         [](auto& t) {
             Put(t, 4, 0, {12, 12, 50, 255});
         },
         "error", "builds-nothing", 4, 0, "(12, 12, 50) at column 4, lane 0 builds nothing"},
        {"half transparent",
         [](auto& t) {
             Put(t, 6, 2, {200, 10, 10, 200});
         },
         "error", "builds-nothing", 6, 2, "only fully opaque or fully transparent"},
        {"a near-black colour with no enemy",
         [](auto& t) {
             Put(t, 10, 1, {0, 0, 5, 255});
         },
         "error", "no-enemy-template", 10, 1,
         "(0, 0, 5) at column 10, lane 1 is an enemy colour with no template \"Enemy/005\""},
        {"separators at one spot",
         [](auto& t) {
             Put(t, 12, 1, {0, 0, 0, 0});
             Put(t, 6, 1, LevelTiles::SeparatorColor);
             Put(t, 6, 3, LevelTiles::SmallSeparatorColor);
         },
         "error", "separators-one-spot", 6, 3,
         "separators at column 6, lane 1 and column 6, lane 3 stand at one spot on different lane edges; "
         "steering "
         "obeys only the one at column 6, lane 1"},
        {"no finish",
         [](auto& t) {
             Put(t, 15, 0, {0, 0, 0, 0});
         },
         "error", "no-finish", -1, -1, "no finish (32, 32, 32)"},
        {"two finishes", [](auto& t) { Put(t, 17, 2, LevelTiles::FinishColor); }, "error", "finishes", 17, -1,
         "2 finish pixels (columns 15, 17)"},
        {"tiles past the road's end", [](auto& t) { Put(t, 153, 2, LevelTiles::CubeColor); }, "error",
         "past-road", 153, 2, "tiles at column 153 (z = 459) lie past the road's end at z = 456 (level 1)", 1,
         160},
        {"a finish too late for its road",
         [](auto& t) {
             Put(t, 15, 0, {0, 0, 0, 0});
             Put(t, 123, 0, LevelTiles::FinishColor);
         },
         "error", "past-road", 123, -1, "the finish may stand at column 122 at the latest", 2, 130},
        {"five rows are not four lanes",
         [](auto& t) {
             Put(t, 12, 1, {0, 0, 0, 0});
         },
         "error", "lanes", -1, -1, "5 pixels high; a level needs 4", 3, 20, 5},
        {"a separator on the road's edge holds nothing",
         [](auto& t) { Put(t, 5, 0, LevelTiles::SeparatorColor); }, "warning", "separator-road-edge", 5, 0,
         "stands on the road's left edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Texture t = GoodLevel(c.width, c.height);
        c.spoil(t);
        const CheckReport r = content::runner::CheckImage(t, "level.png", c.level);
        // Exactly one finding shows that the fault sets off no other rule. It must be an ASSERT,
        // since the next line takes the first element; a failure here also ends the loop, leaving
        // later cases unrun.
        ASSERT_EQ(r.findings.size(), 1u) << Describe(r);
        const content::Finding& f = r.findings[0];
        EXPECT_EQ(f.severity, c.severity);
        EXPECT_EQ(f.kind, c.kind);
        EXPECT_EQ(f.column, c.column);
        EXPECT_EQ(f.lane, c.lane);
        EXPECT_NE(f.message.find(c.message), std::string::npos) << f.message;
        // A warning alone leaves the image passed, while an error fails it.
        EXPECT_EQ(r.Passed(), std::string(c.severity) == "warning");
    }
}

TEST(LevelCheck, TheRoadLengthComesFromTheFileName) {
    // The number is read from the start of the file name, past any folders and leading zeros, and
    // a name without one gives 0.
    EXPECT_EQ(content::runner::LevelNumberOf("assets/levels/0002.png"), 2);
    EXPECT_EQ(content::runner::LevelNumberOf("17-desert.png"), 17);
    EXPECT_EQ(content::runner::LevelNumberOf("desert.png"), 0);
    // A finish at column 130 fits the long road of level 3 on, not the short one of level 2.
    engine::Texture t = GoodLevel(140);
    // The finish from GoodLevel is cleared before the late one is painted. With both in place the
    // image would fail for having two finishes, whatever the road length.
    Put(t, 15, 0, {0, 0, 0, 0});
    Put(t, 130, 0, LevelTiles::FinishColor);
    EXPECT_FALSE(content::runner::CheckImage(t, "0002.png", 2).Passed());
    EXPECT_TRUE(content::runner::CheckImage(t, "0003.png", 3).Passed());
    // Level 0, a name without a number, is not held to the short road: the same finish at column
    // 130 passes.
    EXPECT_TRUE(content::runner::CheckImage(t, "desert.png", 0).Passed());
}

TEST(LevelCheck, FilesThatAreNotLevelImagesGiveOneClearErrorAndNoCrash) {
    const fs::path dir = TempDir("files");
    const std::vector<std::uint8_t> good = Png(GoodLevel());
    struct Case {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* kind;
        const char* message;
    };
    std::vector<std::uint8_t> wide = good; // the header claims 100000 x 4; refused before decoding
    // In a PNG the width is four big-endian bytes at offset 16, after the signature and the header
    // chunk's length and type: 0x000186a0 is 100000. The chunk's checksum is left as it was, so
    // the size has to be judged before the checksum for this to come out as too large.
    wide[16] = 0, wide[17] = 1, wide[18] = 0x86, wide[19] = 0xa0;
    const std::string text = "....cccc....\n";
    // The PNG signature decides between the first two kinds. Text and an empty file lack it and
    // are "not-png"; the halved file and the 20-byte one, cut inside the header, still carry it
    // and are "unreadable".
    std::vector<Case> cases = {
        {"text.png", std::vector<std::uint8_t>(text.begin(), text.end()), "not-png", "not a PNG image"},
        {"empty.png", {}, "not-png", "not a PNG image"},
        {"half.png",
         std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
         "unreadable", "cannot be read as an image"},
        {"header.png", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "unreadable",
         "cannot be read as an image"},
        {"wide.png", wide, "too-large", "100000 x 4 pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        WriteBytes(dir / c.file, c.bytes);
        const CheckReport r = content::runner::CheckFile(dir / c.file);
        ASSERT_EQ(r.findings.size(), 1u) << Describe(r);
        EXPECT_EQ(r.findings[0].kind, c.kind);
        EXPECT_NE(r.findings[0].message.find(c.message), std::string::npos) << r.findings[0].message;
        EXPECT_FALSE(r.Passed());
    }
    // A huge file is refused by its size, without being read.
    {
        std::ofstream(dir / "huge.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
        // 64 << 20 is 67108864, the byte count expected in the message. The file still begins with
        // a whole valid PNG, so its size is the only ground for refusing it.
        fs::resize_file(dir / "huge.png", std::uintmax_t(64) << 20);
        const CheckReport r = content::runner::CheckFile(dir / "huge.png");
        ASSERT_EQ(r.findings.size(), 1u) << Describe(r);
        EXPECT_EQ(r.findings[0].kind, "too-large");
        EXPECT_NE(r.findings[0].message.find("67108864 bytes"), std::string::npos) << r.findings[0].message;
    }
    const CheckReport missing = content::runner::CheckFile(dir / "missing.png");
    ASSERT_EQ(missing.findings.size(), 1u);
    EXPECT_EQ(missing.findings[0].kind, "unreadable");
    fs::remove_all(dir);
}

namespace {

// Takes in the output of check --json. The field names are the keys of that output, so renaming
// one there means renaming it here.
struct JsonSummary {
    int errors = 0;
    int warnings = 0;
    std::vector<CheckReport> files;
    template <class Json>
    void JsonFields(Json& json) {
        json.Field("errors", errors);
        json.Field("warnings", warnings);
        json.Field("files", files);
    }
};

} // namespace

// Three exit codes are covered: 0 when there are warnings at most, 1 when an image has an error,
// and 2 when there is nothing to check.
TEST(LevelCheck, TheCommandExitsOneOnAnErrorOnlyAndSpeaksJson) {
    const fs::path dir = TempDir("command");
    engine::Texture bad = GoodLevel();
    Put(bad, 12, 2, {140, 198, 63, 255});
    WriteBytes(dir / "0001.png", Png(GoodLevel()));
    WriteBytes(dir / "0002.png", Png(bad));
    engine::Texture warned = GoodLevel();
    Put(warned, 5, 0, LevelTiles::SeparatorColor);
    WriteBytes(dir / "0003.png", Png(warned));

    std::ostringstream out, err;
    EXPECT_EQ(leveltool::RunLevelTool({"check", (dir / "0001.png").string(), (dir / "0003.png").string()},
                                      out, err),
              0)
        << out.str() << err.str();
    EXPECT_NE(out.str().find("0003.png: warning: "), std::string::npos) << out.str();

    // Emptied before each run whose text is examined, so that a match cannot come from an earlier
    // command. The JSON run needs it most, as the whole buffer is parsed.
    out.str("");
    EXPECT_EQ(leveltool::RunLevelTool({"check", dir.string()}, out, err), 1);
    EXPECT_NE(out.str().find(
                  "0002.png: error: (140, 198, 63) at column 12, lane 2 is not a separator (141, 198, 63)"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("0002.png: FAILED (1 error, 0 warnings)"), std::string::npos) << out.str();

    out.str("");
    EXPECT_EQ(leveltool::RunLevelTool({"check", "--json", dir.string()}, out, err), 1);
    const auto summary = engine::JsonUtility::FromJson<JsonSummary>(out.str());
    EXPECT_EQ(summary.errors, 1);
    EXPECT_EQ(summary.warnings, 1);
    ASSERT_EQ(summary.files.size(), 3u);
    // Index 1 is 0002.png, which relies on the folder's files being reported in name order.
    ASSERT_EQ(summary.files[1].findings.size(), 1u);
    EXPECT_EQ(summary.files[1].findings[0].kind, "near-miss");
    EXPECT_EQ(summary.files[1].findings[0].column, 12);
    EXPECT_EQ(summary.files[1].findings[0].lane, 2);

    // On the command line a missing file gives exit code 2, not the 1 of a faulty image, although
    // CheckFile reports it as a finding. No path at all and a folder without images end the same
    // way.
    EXPECT_EQ(leveltool::RunLevelTool({"check", (dir / "nothing.png").string()}, out, err), 2);
    EXPECT_EQ(leveltool::RunLevelTool({"check"}, out, err), 2);
    fs::create_directories(dir / "empty");
    EXPECT_EQ(leveltool::RunLevelTool({"check", (dir / "empty").string()}, out, err), 2);
    fs::remove_all(dir);
}

TEST(LevelCheck, EveryShippedLevelPasses) {
    std::ostringstream out, err;
    const fs::path levels = fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels";
    // Warnings would not fail this test; only errors do.
    EXPECT_EQ(leveltool::RunLevelTool({"check", levels.string()}, out, err), 0) << out.str() << err.str();
    EXPECT_EQ(out.str().find(": error: "), std::string::npos) << out.str();
}

TEST(LevelCheck, TheLevelReadmeTableGivesEveryGlyphItsColour) {
    std::ifstream in(fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels" / "README.md");
    // A README that cannot be opened reads as an empty string, so the rows below are then reported
    // as not found.
    const std::string readme((std::istreambuf_iterator<char>(in)), {});
    for (const auto& glyph : content::runner::LevelLegend()) {
        // The fully transparent entry is left out and needs no row in the table.
        if (glyph.color.a == 0) continue;
        const Color32 c = glyph.color;
        // The row is matched as exact text, spaces included: a glyph x coloured (32, 32, 32, 255)
        // needs "| `x` | (32, 32, 32, 255) |". The check runs one way, so a row whose glyph has
        // left the legend goes unnoticed.
        const std::string row = "| `" + std::string(1, glyph.glyph) + "` | (" + std::to_string(c.r) + ", " +
                                std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
                                std::to_string(c.a) + ") |";
        EXPECT_NE(readme.find(row), std::string::npos) << row;
    }
}

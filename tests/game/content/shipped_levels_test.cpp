// The shipped levels: each image matches its text source, uses only the legend, fits its
// road, lays out at every reset without an error, and can be won by a simple bot that steers
// through the touch pad; together they use every kind of tile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "content/runner/RunnerScene.h"
#include "content/runner/levels/LevelSource.h"
#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelsManager.h"
#include "game/level/LevelTiles.h"
#include "game/level/Touchpad.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/PngDecoder.h"
#include "tests/game/content/RunnerPools.h"
#include "tests/game/level/RunnerTestKit.h"

using namespace engine;
using namespace runnertest;
namespace fs = std::filesystem;

namespace {

fs::path LevelsDir() {
    return fs::path(STACKRUN_SOURCE_DIR) / "assets" / "levels";
}

// The directory iterator gives no promised order, so the sort is what makes index 0 the first
// level. Both the file-name check and the road-length check count levels by that index.
std::vector<fs::path> Sources() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(LevelsDir()))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Binary mode hands the parser the bytes as they are on disk, line endings included, on each
// platform.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pads to four digits: 7 gives "0007". The min keeps the unsigned subtraction from wrapping for
// longer numbers, so 12345 gets no zeros and stays "12345".
std::string Padded(std::size_t n) {
    std::string s = std::to_string(n);
    return std::string(4 - std::min<std::size_t>(4, s.size()), '0') + s;
}

// A global because the event handler is a plain function with no fixture to write to. SetUp zeroes
// it, and the bot test compares it with a value taken before each run.
int gFinished = 0;
void OnFinished() {
    ++gFinished;
}

} // namespace

TEST(ShippedLevels, EachImageMatchesItsSourceAndFitsItsRoad) {
    const auto sources = Sources();
    ASSERT_GE(sources.size(), 6u);
    std::set<std::uint32_t> used;
    // Packs a colour into one number so a set can order it: yellow (255, 255, 0, 255) becomes
    // 0xFFFF00FF. Red is cast before its shift, since 255 shifted by 24 does not fit a signed
    // 32-bit int.
    auto key = [](Color32 c) { return (std::uint32_t(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a; };
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const fs::path& source = sources[i];
        SCOPED_TRACE(source.filename().string());
        // A gap in the numbering fails here: without 0003.txt, 0004.txt arrives at index 2, where
        // "0003.txt" is expected.
        EXPECT_EQ(source.filename().string(), Padded(i + 1) + ".txt") << "file-name order is play order";
        auto parsed = content::runner::ParseLevelSource(ReadAll(source), source.filename().string());
        // Fatal, because the parsed texture is dereferenced below.
        ASSERT_TRUE(parsed) << parsed.Error();
        fs::path png = source;
        png.replace_extension(".png");
        auto image = PngDecoder::DecodeFile(png);
        ASSERT_TRUE(image) << image.Error();
        const Texture& a = *parsed.Value();
        const Texture& b = *image.Value();
        // Sizes are settled first and fatally, so the pixel comparison that follows is about
        // content alone.
        ASSERT_EQ(a.Width(), b.Width());
        ASSERT_EQ(a.Height(), b.Height());
        EXPECT_TRUE(a.GetPixels32() == b.GetPixels32()) << "run the level tool on assets/levels";
        EXPECT_EQ(b.Height(), 4);
        // The ten multiplier sections (280 units from 30 past the finish pixel) stay on the road.
        int finishes = 0;
        // One pass over the pixels does two jobs: it gathers the colours in use for the legend
        // check after the loop, and it finds the finish, whose end depends on its column x while
        // the road's end depends on the level number, i + 1.
        for (int x = 0; x < b.Width(); ++x)
            for (int y = 0; y < b.Height(); ++y) {
                const Color32 c = b.GetPixel(x, y);
                if (c.a != 0) used.insert(key(c));
                if (c == LevelTiles::FinishColor) {
                    ++finishes;
                    EXPECT_LE(LevelTiles::FinishEndZ(x), LevelTiles::RoadEndZ(static_cast<int>(i) + 1));
                }
            }
        EXPECT_EQ(finishes, 1);
    }
    // Runs after the last file because a tile needs to appear in only one level, not in each.
    // Fully transparent legend entries are left out, as the loop above puts no transparent pixel
    // in the set.
    for (const auto& glyph : content::runner::LevelLegend())
        if (glyph.color.a != 0) {
            EXPECT_TRUE(used.count(key(glyph.color)))
                << "no level uses '" << glyph.glyph << "' (" << glyph.meaning << ")";
        }
}

TEST(LevelSource, BadSourcesAreRefusedWithTheLineAndColumn) {
    struct Case {
        const char* text;
        const char* error;
    };
    for (const Case& c :
         {Case{"# only a comment\n", "lvl: no level rows"},
          Case{"..c.\n..c\n..c.\n..c.\n", "lvl:2: 3 columns where its block has 4"},
          Case{"....\n..q.\n....\n....\n", "lvl:2, column 3: 'q' is not in the level legend"},
          Case{"....\n....\n\n..\n", "lvl:4: a block of 1 rows; every block needs 2 (one per lane)"}}) {
        auto result = content::runner::ParseLevelSource(c.text, "lvl");
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.Error(), c.error);
    }
    // Blocks are joined left to right, so widths 2 and 1 give 3 columns, and the comment line and
    // the CRLF endings leave no trace. Image y counts from the bottom: the 'c' of the first row is
    // at (1, 1), the 'o' below it at (0, 0), and the 'F' of the second block at (2, 0).
    auto two = content::runner::ParseLevelSource("# two blocks\r\n.c\r\no.\r\n\r\nW\r\nF\r\n", "lvl");
    ASSERT_TRUE(two) << two.Error();
    EXPECT_EQ(two.Value()->Width(), 3);
    EXPECT_EQ(two.Value()->GetPixel(1, 1), Color32(255, 255, 255, 255))
        << "the first row is the top (left) lane";
    EXPECT_EQ(two.Value()->GetPixel(0, 0), Color32(255, 255, 0, 255));
    EXPECT_EQ(two.Value()->GetPixel(2, 0), Color32(32, 32, 32, 255));
}

class ShippedRuns : public gametest::GameFixture {
protected:
    // A fatal failure here makes gtest skip the test body but still run TearDown, so the handler
    // added above the assertion is removed in that case too.
    void SetUp() override {
        gFinished = 0;
        Torvane::Events::LevelFinished += OnFinished;
        levels = content::runner::LoadLevelImages(LevelsDir());
        ASSERT_GE(levels.size(), 6u);
    }
    // The event outlives the fixture; a handler left on it would be called once more per finish in
    // later tests.
    void TearDown() override { Torvane::Events::LevelFinished -= OnFinished; }

    // Looks a few columns ahead and steers, through the touch pad, to the lane with the most
    // cubes that no wall or enemy blocks, never crossing a lane that is blocked right now.
    void Drive(const Texture& level, int frame) {
        if (frame % 3 != 0) return; // a drag moves the runner a frame later; let it land first
        const float runnerZ = PlayerT().Position().z + 2;
        // Each pixel column covers 3 units of road: a runner at z = 10 gives 12 / 3, column 4.
        const int column = static_cast<int>(runnerZ / 3);
        const float x = Named(names::Hole).GetTransform().Position().x;
        // Tells whether a wall or an enemy stands in the lane between two columns, both included
        // and clipped to the image. Lane 0 is the leftmost and is the top image row, hence y = 3 -
        // lane.
        auto blocked = [&](int lane, int from, int to) {
            for (int c = std::max(0, from); c <= to && c < level.Width(); ++c) {
                const Color32 p = level.GetPixel(c, 3 - lane);
                if (p.a == 0) continue;
                if (LevelTiles::IsEnemyColor(p)) return true;
                for (const Color32& wall : Loader().wallStackColors)
                    if (p == wall) return true;
            }
            return false;
        };
        // Lane centres lie at x = -3, 0, 3 and 6, so x = 2 rounds from 1.67 to lane 2.
        const int here = static_cast<int>(std::lround((x + 3) / 3));
        float bestScore = -1e9f, target = x;
        for (int lane = 0; lane < 4; ++lane) {
            // Checks the lanes passed on the way and the target, but not the lane the runner is
            // on. Going from lane 1 to lane 3 tests 2 and 3. Staying put tests nothing, so it
            // remains a choice even when that lane is blocked.
            bool crossable = true;
            for (int l = std::min(here, lane); l <= std::max(here, lane); ++l)
                if (l != here && blocked(l, column - 1, column + 2)) crossable = false;
            if (!crossable) continue;
            const float laneX = -3.0f + 3.0f * static_cast<float>(lane);
            // A lane change costs 0.3 per lane, less than one cube. The 1000 for a blocked lane
            // outweighs the at most nine cubes counted below, so such a lane wins only if the
            // other reachable ones are blocked too.
            float score =
                -std::abs(laneX - x) * 0.1f - (blocked(lane, column - 1, column + 5) ? 1000.0f : 0.0f);
            for (int c = std::max(0, column - 1); c <= column + 7 && c < level.Width(); ++c) {
                const Color32 p = level.GetPixel(c, 3 - lane);
                if (p == LevelTiles::CubeColor) score += 1;
                if (p == LevelTiles::CoinColor) score += 0.3f;
            }
            // The strict comparison keeps the lower-numbered lane on a tie.
            if (score > bestScore) bestScore = score, target = laneX;
        }
        const float step = std::clamp(target - x, -2.0f, 2.0f);
        // Turns the wanted sideways step into drag pixels by dividing by the units one pixel
        // moves. With a DeltaTime of 1/60 that is about 0.254 units, so the largest step of 2
        // needs about 7.9 pixels.
        const float pixels = step / (125.0f * Time::DeltaTime() * 20.0f * 0.0061f);
        // Drags happen on frames 0, 3, 6 and so on, which alternate between even and odd, so the
        // small extra lands on every second drag.
        pad->OnDrag({.delta = {pixels + (frame % 2 ? 0.001f : 0.0f), 0}}); // never twice the same value
    }

    std::vector<std::shared_ptr<const Texture>> levels;
    // Null until a test sets it, and Drive dereferences it unchecked.
    Gulfway::Touchpad* pad = nullptr;
};

TEST_F(ShippedRuns, EveryLevelLaysOutAtEachResetWithoutAnError) {
    LoadRunner(levels);
    Frames(2);
    // The scene filled its tile pools for the largest level: no level start copies a tile.
    const auto& tilePools = gametest::kRunnerTilePools;
    std::vector<std::size_t> made;
    for (const char* pool : tilePools)
        made.push_back(services->pools.LiveCount(pool));
    // Two passes with a stored level that keeps growing, so the second pass also covers wrapping:
    // with six levels, round 7 plays index 1, "0002.png".
    for (std::size_t round = 0; round < 2 * levels.size(); ++round) {
        const std::size_t index = round % levels.size();
        PlayerPrefs::SetInt("level", static_cast<int>(round));
        services->input.QueueKeyTap(KeyCode::R);
        Frames(3);
        const std::string line = "LOAD LEVEL :: " + Padded(index + 1) + ".png";
        // The scene's own first load was level 1 too.
        EXPECT_EQ(log.Count(line), (round < levels.size() ? 1u : 2u) + (index == 0 ? 1u : 0u)) << line;
        EXPECT_GT(LentCount("RoadBlocksHolder"), 600u);
        EXPECT_TRUE(GameObject::Find("FinishMultiplier10")) << line;
    }
    for (const auto& e : log.Entries())
        EXPECT_LT(e.level, LogLevel::Warning) << e.message;
    // Compared after both passes, so a pool that grew at any of the resets shows up.
    for (std::size_t i = 0; i < tilePools.size(); ++i)
        EXPECT_EQ(services->pools.LiveCount(tilePools[i]), made[i]) << tilePools[i];
}

TEST_F(ShippedRuns, ABotThatDodgesWallsAndEnemiesWinsEveryLevel) {
    LoadRunner(levels);
    Frames(3);
    // The scene also filled its effect pools for what the largest level's runs hold at once.
    const auto& effectPools = gametest::kRunnerEffectPools;
    std::vector<std::size_t> made;
    for (const char* pool : effectPools)
        made.push_back(services->pools.LiveCount(pool));
    for (std::size_t index = 0; index < levels.size(); ++index) {
        SCOPED_TRACE("level " + std::to_string(index + 1));
        // Checks that the previous win moved on by exactly one level; otherwise the bot would
        // steer by the wrong image.
        ASSERT_EQ(Gulfway::LevelsManager::GetCurrentLevelIndex(), static_cast<int>(index));
        pad = Named(names::Touchpad).GetComponent<Gulfway::Touchpad>();
        Tap();
        Frames(1);
        const int finished = gFinished;
        const Texture& level = *levels[index];
        const std::uint32_t blocksBefore = Collector().FinishBlocksEntered();
        int firstBlockFrame = -1, f = 0;
        // The limit of 3600 frames, a minute at 60 frames a second, ends a run that gets stuck.
        // Such a run then fails the finish count below.
        for (; f < 60 * 60 && !GameManager::isGameFailed && gFinished == finished; ++f) {
            // The drag is sent before the frame that is to process it.
            Drive(level, f);
            Frames(1);
            // Keeps only the first frame at which the counter has moved from its value before the
            // run.
            if (firstBlockFrame < 0 && Collector().FinishBlocksEntered() != blocksBefore) firstBlockFrame = f;
        }
        ASSERT_FALSE(GameManager::isGameFailed) << "lost at z = " << PlayerT().Position().z
                                                << ", x = " << Named(names::Hole).GetTransform().Position().x
                                                << " after \"" << log.Entries().back().message << "\"";
        ASSERT_EQ(gFinished, finished + 1);
        EXPECT_GE(Collector().WhichMultiplier(), 1);
        ASSERT_GE(firstBlockFrame, 0) << "won on the multiplier sections";
        // If the first section is entered at frame 1200, the finish has to come by frame 1560.
        EXPECT_LE(f - firstBlockFrame, 360) << "the walk over the multipliers takes at most six seconds";
        Frames(30);
        Tap(); // the next level
        Frames(3);
    }
    for (const auto& e : log.Entries())
        EXPECT_LT(e.level, LogLevel::Warning) << e.message;
    for (std::size_t i = 0; i < effectPools.size(); ++i)
        EXPECT_EQ(services->pools.LiveCount(effectPools[i]), made[i])
            << effectPools[i] << " made a copy in play";
}

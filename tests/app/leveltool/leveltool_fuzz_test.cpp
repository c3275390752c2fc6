// The level checker fed random images and mutated PNG files (run under the sanitizers with the
// rest of the suite): it never crashes, every finding names a place inside the image, its
// counts agree with its findings, and a file it cannot read gives exactly one error.
#include <gtest/gtest.h>

#include <random>

#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelPreview.h"
#include "content/runner/levels/LevelSource.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/PngEncoder.h"

using engine::Color32;

namespace {

// Colours a designer's paint program might leave: tile colours, their near misses, and noise.
Color32 RandomColor(std::mt19937& rng) {
    // Built on the first call and then shared by both tests. The wall and enemy colours come from
    // the game's own lists, so a colour added there is fuzzed without a change here.
    static const std::vector<Color32> tiles = [] {
        std::vector<Color32> v = {LevelTiles::WaterColor,     LevelTiles::FinishColor,
                                  LevelTiles::SeparatorColor, LevelTiles::SmallSeparatorColor,
                                  LevelTiles::CoinColor,      LevelTiles::FinishBlankColor,
                                  LevelTiles::CubeColor,      Color32(0, 0, 0, 0)};
        for (const Color32& c : content::runner::WallStackColors())
            v.push_back(c);
        for (const Color32& c : content::runner::EnemyColors())
            v.push_back(c);
        return v;
    }();
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> tile(0, tiles.size() - 1);
    // Ten equal outcomes: 0 to 4 give an exact tile colour, 5 to 7 a near miss, 8 and 9 noise.
    // Half the pixels are therefore valid tiles on average, which gets images past the first
    // colour test often enough to reach other checks.
    const int kind = pick(rng);
    if (kind < 5) return tiles[tile(rng)];
    if (kind < 8) {
        Color32 c = tiles[tile(rng)];
        std::uniform_int_distribution<int> nudge(-20, 20);
        // Clamping keeps a near miss near. A channel of 5 nudged by -20 is -15, which becomes 0
        // here, while a bare cast would wrap it to 241.
        auto clampByte = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
        return Color32(clampByte(c.r + nudge(rng)), clampByte(c.g + nudge(rng)), clampByte(c.b + nudge(rng)),
                       clampByte(c.a + nudge(rng)));
    }
    return Color32(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                   static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)));
}

// Holds any report to the rules that don't depend on the image's content. The ASSERT inside
// returns from this helper alone, so callers test HasFatalFailure afterwards to stop their own
// loop.
void ExpectConsistent(const content::CheckReport& r, int width, int height) {
    int errors = 0, warnings = 0;
    for (const auto& f : r.findings) {
        ASSERT_TRUE(f.severity == "error" || f.severity == "warning") << f.severity;
        (f.severity == "error" ? errors : warnings)++;
        EXPECT_FALSE(f.message.empty());
        EXPECT_FALSE(f.kind.empty());
        // Besides real indices from 0 to width - 1, a column of -1 is accepted for a finding tied
        // to no column; lanes follow the same rule.
        EXPECT_GE(f.column, -1);
        EXPECT_LT(f.column, std::max(width, 1));
        EXPECT_GE(f.lane, -1);
        EXPECT_LT(f.lane, std::max(height, 1));
    }
    EXPECT_EQ(errors, r.errors);
    EXPECT_EQ(warnings, r.warnings);
}

} // namespace

TEST(LevelCheckFuzz, RandomImagesAreJudgedWithoutACrashAndWithPlacesInside) {
    // The fixed seed makes a failure repeat on the next run with the same standard library.
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> width(1, 260), height(1, 9), level(0, 25);
    for (int i = 0; i < 300; ++i) {
        const int w = width(rng), h = height(rng);
        engine::Texture t(w, h, Color32(0, 0, 0, 0));
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                t.SetPixel(x, y, RandomColor(rng));
        const content::CheckReport r = content::runner::CheckImage(t, "fuzz.png", level(rng));
        ExpectConsistent(r, w, h);
        // The rule goes one way: any height but four must fail, while a four-lane image of random
        // pixels may pass or fail.
        if (h != 4) {
            EXPECT_FALSE(r.Passed()) << "not four lanes";
        }
        if (i % 10 == 0) { // any size draws
            EXPECT_TRUE(content::runner::RenderPreview(t, 3)) << w << " x " << h;
        }
        if (HasFatalFailure()) return;
    }
}

TEST(LevelCheckFuzz, MutatedPngFilesAreRefusedOrJudgedWithoutACrash) {
    std::mt19937 rng(7);
    // The base image has four lanes and is encoded properly, so a refusal of a mutant comes from
    // its mutation or its random pixels and not from a bad size.
    engine::Texture good(40, 4, Color32(0, 0, 0, 0));
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 4; ++y)
            good.SetPixel(x, y, RandomColor(rng));
    auto encoded = engine::PngEncoder::Encode(good);
    ASSERT_TRUE(encoded);
    const std::vector<std::uint8_t> original = encoded.Value();
    std::uniform_int_distribution<int> what(0, 3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 400; ++i) {
        std::vector<std::uint8_t> bytes = original;
        // Drawn over the untouched length, so a position is a valid index into this round's fresh
        // copy.
        std::uniform_int_distribution<std::size_t> at(0, bytes.size() - 1);
        switch (what(rng)) {
        case 0: // flip a few bytes, the header included
            // Overwrites 1 to 4 bytes; round 6 does 3. Positions may repeat, and a new value may
            // equal the old one.
            for (int k = 0; k < 1 + i % 4; ++k)
                bytes[at(rng)] = static_cast<std::uint8_t>(byte(rng));
            break;
        case 1:
            // The new length runs from 0 to one less than the original, so at least one byte is
            // lost and an empty file can occur.
            bytes.resize(at(rng));
            break; // cut short
        case 2:
            // Puts 1 to 16 copies of one byte before an existing byte, which shifts all that
            // follows; round 17 inserts 2.
            bytes.insert(bytes.begin() + static_cast<long>(at(rng)), 1 + i % 16,
                         static_cast<std::uint8_t>(byte(rng)));
            break;
        // In a PNG, the 8-byte signature and the first chunk's 4-byte length and 4-byte type come
        // first, so bytes 16 to 19 are the width and 20 to 23 the height. Round 5 changes byte 21,
        // part of the height. The chunk's checksum is left as it was.
        default: // a header claiming another size
            if (bytes.size() > 24)
                bytes[16 + static_cast<std::size_t>(i % 8)] = static_cast<std::uint8_t>(byte(rng));
            break;
        }
        const content::CheckReport r = content::runner::CheckBytes(bytes, "mutant.png", 3);
        // A mutant may decode to another size than 40 by 4, so places are held to the largest
        // level the checker accepts.
        ExpectConsistent(r, static_cast<int>(content::runner::MaxLevelColumns),
                         static_cast<int>(content::runner::MaxLevelRows));
        for (const auto& f : r.findings)
            if (f.kind == "not-png" || f.kind == "unreadable" || f.kind == "too-large") {
                // Together with the error count, this means the one finding is the error itself,
                // with no warnings or pixel findings beside it.
                EXPECT_EQ(r.findings.size(), 1u) << "a file it cannot read gives one error";
                EXPECT_EQ(r.errors, 1);
            }
        if (HasFatalFailure()) return;
    }
}

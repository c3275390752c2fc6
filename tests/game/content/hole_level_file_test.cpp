// The hole's level files as a designer edits them: each broken file named by file, entry and
// field, sets that run into the next one named, a broken file replaced by the built-in level
// of its slot, and the shipped files playing today's levels first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/hole/HoleLevelFile.h"
#include "content/hole/HoleLevelKit.h"
#include "platform/storage/JsonUtility.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace content::hole;

// Both a parsing sample and the good file on disk: its three sets of different shapes must parse,
// raise no problem between neighbours, and load under the name "Tiny".
constexpr const char* kGood = R"({"name": "Tiny", "sets": [
    {"shape": "rows", "x": 1.5, "count": 5, "rows": 3, "bombs": [1.5], "bombZ": 1.1},
    {"shape": "coins", "x": -2, "count": 8}, {"shape": "wheel", "y": 2.6, "speed": 70, "spokes": 6, "length": 3}]})";

TEST(HoleLevelFile, EachBrokenFileIsNamedByFileEntryAndField) {
    struct Case {
        const char* text;
        const char* names;
    };
    // Each text is paired with a fragment its error must contain. Where the bad entry comes
    // second, as in sets[1] or bombs[1], a valid one stands before it, so the index is tested too.
    // A field left out counts as well: the second text has no "rows", which reads as 0 and falls
    // outside 1 to 16.
    const Case cases[] = {
        {R"({"sets": [{"shape": "coins", "count": 3}, {"shape": "donut"}]})",
         "f.json: sets[1].shape: unknown shape \"donut\""},
        {R"({"sets": [{"shape": "rows", "count": 5}]})", "f.json: sets[0].rows: 0 (from 1 to 16)"},
        {R"({"sets": [{"shape": "block", "w": 2, "d": 2, "h": 99}]})", "f.json: sets[0].h: 99"},
        {R"({"sets": [{"shape": "coins", "count": 3, "x": 40}]})", "f.json: sets[0].x: 40 is off the road"},
        {R"({"sets": [{"shape": "coins", "count": 3, "bombs": [1, 90]}]})", "f.json: sets[0].bombs[1]: 90"},
        {R"({"sets": [{"shape": "coins", "count": 3, "bombs": [1], "bombZ": 30}]})", "f.json: sets[0].bombZ"},
        {R"({"sets": [{"shape": "wheel", "spokes": 4, "length": 2, "bombs": [1]}]})",
         "f.json: sets[0].bombs: only rows"},
        {R"({"sets": [{"shape": "carousel", "count": 8, "radius": 0}]})", "f.json: sets[0].radius"},
        {R"({"sets": [{"shape": "coins", "count": "many"}]})", "f.json: "},
        {R"({"sets": []})", "f.json: sets: no obstacle set"},
        {R"({"sets": [)", "f.json: "},
    };
    for (const Case& c : cases) {
        // "f.json" is only a label for the messages; the text is passed in directly and no such
        // file is written.
        const auto level = ParseHoleLevel(c.text, "f.json");
        // Stops the test if a broken text is accepted, since the next line reads its error.
        ASSERT_FALSE(level.Ok()) << c.text;
        EXPECT_NE(level.Error().find(c.names), std::string::npos) << level.Error();
    }
    const auto good = ParseHoleLevel(kGood, "good.json");
    ASSERT_TRUE(good.Ok()) << good.Error();
    EXPECT_EQ(good.Value().sets.size(), 3u);
    EXPECT_TRUE(HoleLevelProblems(good.Value()).empty());
}

TEST(HoleLevelFile, ASetRunningIntoTheNextIsNamedAndTheFileReplacedByItsSlotsBuiltInLevel) {
    enginetest::TempFolder folder;
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the loader reads it.
    std::ofstream(folder / "0001.json") << kGood;
    // Twenty coins run 24.7 along the road, past the next set 16 on.
    std::ofstream(folder / "0002.json")
        << R"({"sets": [{"shape": "coins", "count": 20}, {"shape": "coins", "count": 2}]})";
    std::ofstream(folder / "0003.json")
        << R"({"sets": [{"shape": "coins", "count": 2}, {"shape": "nothing"}]})";
    std::vector<std::string> skipped;
    const auto levels = LoadHoleLevels(folder.Path(), skipped);
    // A refused file still fills its slot, so three files give three levels and 0002.json stays at
    // index 1.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "Tiny");
    const auto builtIn = BuiltInHoleLevels();
    // Comparing the JSON text covers whatever fields are written out, not just the name.
    EXPECT_EQ(engine::JsonUtility::ToJson(levels[1]), engine::JsonUtility::ToJson(builtIn[1]));
    EXPECT_EQ(engine::JsonUtility::ToJson(levels[2]), engine::JsonUtility::ToJson(builtIn[2]));
    // One entry for each refused file, in file order; the indexes below rely on that.
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("0002.json: overlap: sets[0] (coins) reaches z 24.7, into sets[1]"),
              std::string::npos)
        << skipped[0];
    EXPECT_NE(skipped[1].find("0003.json: sets[1].shape: unknown shape"), std::string::npos) << skipped[1];

    const HoleLevelKit kit;
    const auto broken = kit.Check(folder / "0003.json", -1);
    EXPECT_FALSE(broken.Passed());
    // Levels are numbered from 1 here, while the same file's level sits at index 2 above.
    EXPECT_EQ(broken.level, 3);
    ASSERT_EQ(broken.findings.size(), 1u);
    EXPECT_NE(broken.findings[0].message.find("sets[1].shape"), std::string::npos);
    EXPECT_EQ(kit.Check(folder / "0002.json", -1).findings.at(0).kind, "overlap");
    EXPECT_TRUE(kit.Check(folder / "0001.json", -1).Passed());
}

TEST(HoleLevelFile, TheShippedFilesPassCheckAndBeginWithTodaysLevels) {
    const fs::path folder = fs::path(STACKRUN_SOURCE_DIR) / "assets" / LevelsFolder;
    std::vector<std::string> skipped;
    const auto levels = LoadHoleLevels(folder, skipped);
    // Must hold for the comparison below to mean anything: a broken file would be replaced by its
    // slot's built-in level and so compare equal. The message is evaluated only on failure, when
    // there is a first entry to show.
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    // Also covers levels[i] in the loop below, as long as there are at most ten built-in levels.
    ASSERT_GE(levels.size(), 10u);
    const auto builtIn = BuiltInHoleLevels();
    for (std::size_t i = 0; i < builtIn.size(); ++i)
        EXPECT_EQ(engine::JsonUtility::ToJson(levels[i]), engine::JsonUtility::ToJson(builtIn[i]))
            << "level " << i + 1;
    const HoleLevelKit kit;
    // Goes over every listed file, including those past the built-in levels, which the loop above
    // doesn't reach.
    for (const fs::path& file : content::ListDataLevelFiles(folder))
        EXPECT_TRUE(kit.Check(file, -1).Passed()) << file;
}

} // namespace

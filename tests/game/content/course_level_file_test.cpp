// The course's level files as a designer edits them: each broken file named by file, entry and
// field, the faults that keep a level from being finished, a broken file replaced by the
// built-in level of its slot, and the shipped files playing today's levels first.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/course/CourseLevelFile.h"
#include "content/course/CourseLevelKit.h"
#include "platform/core/Debug.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace content::course;

// The smallest level these tests accept: ground from z 0 to 20 and from 23 to 43, a gap of 3
// between them, and a finish at 35 that stands on the second stretch. Its name lets a loaded level
// be traced back to this text.
constexpr const char* kGood = R"({"name": "Tiny", "pieces": [
    {"kind": "Ground", "z": 0, "length": 20}, {"kind": "Ground", "z": 23, "length": 20},
    {"kind": "Finish", "z": 35}]})";

// Compares piece by piece in order, so the same pieces listed in another order count as different.
// The numbers must match exactly, with no tolerance, and the level's name is left out, so callers
// that care about it check it separately.
bool SamePieces(const CourseLevel& a, const CourseLevel& b) {
    if (a.pieces.size() != b.pieces.size()) return false;
    for (std::size_t i = 0; i < a.pieces.size(); ++i) {
        const Piece &p = a.pieces[i], &q = b.pieces[i];
        if (p.kind != q.kind || p.z != q.z || p.x != q.x || p.length != q.length || p.value != q.value)
            return false;
    }
    return true;
}

TEST(CourseLevelFile, EachBrokenFileIsNamedByFileEntryAndField) {
    struct Case {
        const char* text;
        const char* names;
    };
    // Each text holds one fault, and the expected part names the entry by its index from 0. A
    // Ground without z is accepted, as the first case shows by faulting only pieces[1], while one
    // without length is refused. The text cut off in the middle has no complete entry to name, so
    // only the file name is expected.
    const Case cases[] = {
        {R"({"pieces": [{"kind": "Ground", "length": 5}, {"kind": "Trampoline", "z": 3}]})",
         "f.json: pieces[1].kind: unknown kind \"Trampoline\""},
        {R"({"pieces": [{"kind": "Ground", "z": "ten", "length": 5}]})", "pieces[0].z"},
        {R"({"pieces": [{"kind": "Ground", "length": 5}, {"kind": "Bouncer", "z": 3, "x": 9}]})",
         "f.json: pieces[1].x: 9 is off the track"},
        {R"({"pieces": [{"kind": "Ground", "z": 4}]})", "f.json: pieces[0].length"},
        {R"({"pieces": [{"kind": "Ground", "length": 5}, {"kind": "Finish", "z": -2}]})",
         "f.json: pieces[1].z"},
        {R"({"pieces": [{"kind": "Teleport", "z": 1, "value": 99999}]})", "f.json: pieces[0].value"},
        {R"({"pieces": []})", "f.json: pieces: no piece"},
        {R"({"pieces": [{"kind": "Ground", )", "f.json: "},
        {R"({"pieces": [{"kind": "Ground", "z": 0, "length": 1e300}]})", "pieces[0].length"},
    };
    // The assertion ends the test at the first text that parses, because Error() is read right
    // after it. The search is for a substring, so wording around the named field may change
    // freely.
    for (const Case& c : cases) {
        const auto level = ParseCourseLevel(c.text, "f.json");
        ASSERT_FALSE(level.Ok()) << c.text;
        EXPECT_NE(level.Error().find(c.names), std::string::npos) << level.Error();
    }
    const auto good = ParseCourseLevel(kGood, "good.json");
    ASSERT_TRUE(good.Ok()) << good.Error();
    EXPECT_EQ(good.Value().name, "Tiny");
    EXPECT_TRUE(CourseLevelProblems(good.Value()).empty());
}

// These texts all parse; their faults show only when the pieces are measured against each other.
// Ground covers z to z + length: a piece at 15 starts inside 0 to 20, one at 29 leaves 29 - 20 = 9
// open, and a finish at 25 stands past the end at 20.
TEST(CourseLevelFile, OverlapsUncrossableGapsAndAMissingFinishAreNamed) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"pieces": [{"kind": "Ground", "length": 20}]})", "missing-finish"},
        {R"({"pieces": [{"kind": "Ground", "length": 20}, {"kind": "Ground", "z": 15, "length": 20},
             {"kind": "Finish", "z": 30}]})",
         "overlap: pieces[1] (Ground at z 15) overlaps pieces[0]"},
        {R"({"pieces": [{"kind": "Ground", "length": 20}, {"kind": "Ground", "z": 29, "length": 20},
             {"kind": "Finish", "z": 40}]})",
         "gap: the gap from z 20 to pieces[1] (Ground at z 29) is 9 long"},
        {R"({"pieces": [{"kind": "Ground", "length": 20}, {"kind": "Finish", "z": 25}]})", "finish-over-gap"},
    };
    for (const Case& c : cases) {
        const auto level = ParseCourseLevel(c.text, "f.json");
        ASSERT_TRUE(level.Ok()) << level.Error();
        const auto problems = CourseLevelProblems(level.Value());
        // Exactly one problem each, so a fault must not set off a second report. The finishes at
        // 30 and 40 stand on the second ground for that reason.
        ASSERT_EQ(problems.size(), 1u) << c.text;
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST(CourseLevelFile, ABrokenFilePlaysItsSlotsBuiltInLevelAndTheLevelToolNamesIt) {
    enginetest::TempFolder folder;
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the loader reads them.
    std::ofstream(folder / "0001.json") << kGood;
    std::ofstream(folder / "0002.json")
        << R"({"pieces": [{"kind": "Ground", "length": 5}, {"kind": "Lava"}]})";
    std::ofstream(folder / "0003.json") << kGood;
    // Past the built-in levels a broken file has nothing to stand in for it.
    std::ofstream(folder / "0009.json") << R"({"pieces": [{"kind": "Ground", "length": 5}]})";
    std::vector<std::string> skipped;
    const auto levels = LoadCourseLevels(folder.Path(), skipped);
    // Four files give three levels: 0002 is replaced and 0009 dropped, yet both are reported in
    // skipped.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0].name, "Tiny");
    // File numbers start at 1 and indexes at 0, so 0002.json is matched with built-in level 1.
    EXPECT_TRUE(SamePieces(levels[1], BuiltInCourseLevels()[1]));
    EXPECT_EQ(levels[2].name, "Tiny");
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("0002.json: pieces[1].kind: unknown kind \"Lava\""), std::string::npos)
        << skipped[0];
    EXPECT_NE(skipped[1].find("0009.json: missing-finish"), std::string::npos) << skipped[1];
    EXPECT_NE(skipped[1].find("left out"), std::string::npos) << skipped[1];

    const CourseLevelKit kit;
    // Checking the file directly reports its own fault and slot number, not the built-in level
    // that would be played instead.
    const auto broken = kit.Check(folder / "0002.json", -1);
    EXPECT_FALSE(broken.Passed());
    EXPECT_EQ(broken.level, 2);
    ASSERT_EQ(broken.findings.size(), 1u);
    EXPECT_NE(broken.findings[0].message.find("pieces[1].kind"), std::string::npos);
    EXPECT_TRUE(kit.Check(folder / "0001.json", -1).Passed());
}

TEST(CourseLevelFile, TheShippedFilesPassCheckAndBeginWithTodaysLevels) {
    const fs::path folder = fs::path(STACKRUN_SOURCE_DIR) / "assets" / LevelsFolder;
    std::vector<std::string> skipped;
    const auto levels = LoadCourseLevels(folder, skipped);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(skipped.empty()) << skipped.front();
    ASSERT_GE(levels.size(), 6u);
    const auto builtIn = BuiltInCourseLevels();
    // Only the leading slots are compared, so further levels can be added after the built-in ones,
    // but inserting or reordering among them fails here.
    for (std::size_t i = 0; i < builtIn.size(); ++i) {
        EXPECT_EQ(levels[i].name, builtIn[i].name);
        EXPECT_TRUE(SamePieces(levels[i], builtIn[i])) << "level " << i + 1;
    }
    const CourseLevelKit kit;
    for (const fs::path& file : content::ListDataLevelFiles(folder))
        EXPECT_TRUE(kit.Check(file, -1).Passed()) << file;
}

} // namespace

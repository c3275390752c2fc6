// Data files: paths are resolved and must stay inside their folder.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/storage/DataFiles.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::TempFolder;

class DataFilesTest : public enginetest::EngineTest {
protected:
    // The files outside the data folder really exist, so a refused read of one is down to where it
    // lies and not to a missing file.
    void SetUp() override {
        std::filesystem::create_directories(data / "KPX");
        enginetest::WriteBytes(data / "KPX" / "BlackStatic.png", {1, 2, 3});
        std::filesystem::create_directories(root / "data2");
        enginetest::WriteBytes(root / "data2" / "secret", {9});
        enginetest::WriteBytes(root / "outside", {7});
        // The link's own path lies inside the data folder and only its target is outside, so
        // comparing path text alone would let it through.
        std::filesystem::create_symlink(root / "outside", data / "link");
        Application::SetDataPath(data.string());
    }
    TempFolder root;
    // Built from root, so it must be declared after it: members are initialised in declaration
    // order.
    std::filesystem::path data = root / "data";
};

TEST_F(DataFilesTest, PathsInsideTheFolderAreReadAndEverythingElseIsRefused) {
    struct Case {
        std::string path;
        bool inside;
    };
    const std::vector<Case> cases = {
        {"KPX/BlackStatic.png", true},
        {"/KPX/BlackStatic.png", false}, // absolute, and not under the data folder
        {(data / "KPX" / "BlackStatic.png").string(), true},
        {"KPX/../KPX/BlackStatic.png", true},
        {"../outside", false},
        {"KPX/../../outside", false},
        {"../data2/secret", false}, // a sibling whose name starts like the folder
        {"/etc/passwd", false},
        {"link", false}, // a link leading out
        {"", false},
        {".", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto read = DataFiles::ReadData(c.path);
        EXPECT_EQ(read.Ok(), c.inside) << read.Error();
        if (c.inside) {
            EXPECT_EQ(read.Value(), (std::vector<std::uint8_t>{1, 2, 3}));
        }
    }
    // The explicit length 7 keeps the NUL and the b after it; without it the string would end at
    // "KPX/a", 5 characters.
    EXPECT_TRUE(DataFiles::ReadData(std::string("KPX/a\0b", 7)).Error().find("NUL") != std::string::npos);
}

TEST_F(DataFilesTest, TheDataFolderFollowedByAPathWorksAsTheGameWritesIt) {
    // Joined as plain text, so the slash only separates the two parts; the same
    // "/KPX/BlackStatic.png" on its own is refused as absolute.
    auto read = DataFiles::ReadData(Application::DataPath() + "/KPX/BlackStatic.png");
    ASSERT_TRUE(read.Ok()) << read.Error();
    EXPECT_EQ(read.Value().size(), 3u);
}

TEST_F(DataFilesTest, MissingFilesFoldersAndOversizedFilesGiveErrorsNamingThem) {
    auto missing = DataFiles::ReadData("KPX/none.png");
    EXPECT_NE(missing.Error().find("none.png"), std::string::npos);
    EXPECT_NE(missing.Error().find("no such file"), std::string::npos);
    EXPECT_NE(DataFiles::ReadData("KPX").Error().find("not a regular file"), std::string::npos);
    // The file holds 3 bytes, one more than the limit of 2 passed here.
    EXPECT_NE(DataFiles::ReadData("KPX/BlackStatic.png", 2).Error().find("limit"), std::string::npos);
}

TEST_F(DataFilesTest, EnsureFolderCreatesParentsAndReportsWhatBlocksIt) {
    EXPECT_TRUE(DataFiles::EnsureFolder(root / "a" / "b" / "c").Ok());
    EXPECT_TRUE(std::filesystem::is_directory(root / "a" / "b" / "c"));
    // SetUp wrote "outside" as a regular file, so no folder can be created beneath it.
    const Status blocked = DataFiles::EnsureFolder(root / "outside" / "x");
    EXPECT_FALSE(blocked.Ok());
    EXPECT_NE(blocked.Error().find("outside"), std::string::npos);
}

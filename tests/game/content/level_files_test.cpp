// The level folder as a player fills it: any case of ".png", and images too large to be a
// level (refused before their pixels are taken), levels that can never be won and folders
// named like levels refused with one line each, the rest still played.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/runner/RunnerScene.h"
#include "game/common/Limits.h"
#include "game/level/LevelTiles.h"
#include "platform/core/Debug.h"
#include "platform/storage/PngEncoder.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

void WriteLevel(const std::filesystem::path& path, int width, int height, bool finish = true) {
    engine::Texture image(width, height, engine::Color32(0, 0, 0, 0));
    image.SetPixel(0, 0, finish ? LevelTiles::FinishColor : LevelTiles::CubeColor);
    auto bytes = engine::PngEncoder::Encode(image);
    ASSERT_TRUE(bytes.Ok());
    enginetest::WriteBytes(path, bytes.Value());
}

TEST(LevelFiles, UpperCaseNamesArePlayedAndOversizedOrUnwinnableImagesAreRefusedByName) {
    enginetest::TempFolder folder;
    WriteLevel(folder / "0001.png", 48, 4);
    WriteLevel(folder / "0002.PNG", 96, 4);
    WriteLevel(folder / "0003.Png", limits::LevelColumns, 4);
    WriteLevel(folder / "wide.png", limits::LevelColumns + 1, 4);
    WriteLevel(folder / "tall.png", 8, limits::LevelRows + 1);
    WriteLevel(folder / "unwinnable.png", 48, 4, false);
    std::filesystem::create_directory(folder / "folder.png");
    engine::LogCapture log;
    const auto levels = content::runner::LoadLevelImages(folder.Path());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1]->Width(), 96);
    EXPECT_EQ(levels[2]->Width(), limits::LevelColumns);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 4u);
    for (const char* name : {"wide.png", "tall.png"})
        EXPECT_EQ(log.Count(std::string(name) + "': too large"), 1u) << name;
    EXPECT_EQ(log.Count("unwinnable.png': no finish"), 1u);
    EXPECT_EQ(log.Count("folder.png: a folder, not a level image"), 1u);
}

} // namespace

// The level folder as a player fills it: any case of ".png", and images too large to be a
// level refused with one line each before their pixels are taken, the rest still played.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/runner/RunnerScene.h"
#include "game/common/Runner.h"
#include "platform/core/Debug.h"
#include "platform/storage/PngEncoder.h"
#include "tests/platform/storage/TempFolder.h"

namespace {

void WriteLevel(const std::filesystem::path& path, int width, int height) {
    engine::Texture image(width, height, engine::Color32(0, 0, 0, 0));
    image.SetPixel(0, 0, engine::Color32(255, 255, 255, 255));
    auto bytes = engine::PngEncoder::Encode(image);
    ASSERT_TRUE(bytes.Ok());
    enginetest::WriteBytes(path, bytes.Value());
}

TEST(LevelFiles, UpperCaseNamesArePlayedAndOversizedImagesAreRefusedByName) {
    enginetest::TempFolder folder;
    WriteLevel(folder / "0001.png", 48, 4);
    WriteLevel(folder / "0002.PNG", 96, 4);
    WriteLevel(folder / "0003.Png", runner::MaxLevelColumns, 4);
    WriteLevel(folder / "wide.png", runner::MaxLevelColumns + 1, 4);
    WriteLevel(folder / "tall.png", 8, runner::MaxLevelRows + 1);
    // Within both sides, over the pixel budget.
    WriteLevel(folder / "big.png", runner::MaxLevelPixels / runner::MaxLevelRows + 1, runner::MaxLevelRows);
    engine::LogCapture log;
    const auto levels = content::runner::LoadLevelImages(folder.Path());
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1]->Width(), 96);
    EXPECT_EQ(levels[2]->Width(), runner::MaxLevelColumns);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3u);
    for (const char* name : {"wide.png", "tall.png", "big.png"})
        EXPECT_EQ(log.Count(std::string(name) + "': too large"), 1u) << name;
}

} // namespace

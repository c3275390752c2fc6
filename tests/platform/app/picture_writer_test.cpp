// Pictures written on the writer's thread: whole, in order, read back as they were drawn, and a
// failure reported on the caller's thread without losing the others.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/PictureWriter.h"
#include "platform/storage/PngDecoder.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// A picture no other seed gives: a gradient over the rows, the seed in the columns.
std::shared_ptr<const Texture> Picture(int seed, int width = 96, int height = 64) {
    // Pixels are laid out row by row with x running fastest, so the list's order must match the
    // width and height given to SetPixels32 below.
    std::vector<Color32> pixels;
    // Seed 3 at x 10, y 20 gives the channels 73, 60, 120 and 235. The casts keep the low eight
    // bits, so in a picture 960 rows high the second and fourth channels wrap round. Seeds 0 to 6
    // put 0, 40 and so on up to 240 in the third channel, which tells the pictures apart even
    // where the others agree.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.emplace_back(static_cast<std::uint8_t>(x * 7 + seed), static_cast<std::uint8_t>(y * 3),
                                static_cast<std::uint8_t>(seed * 40), static_cast<std::uint8_t>(255 - y));
    auto texture = std::make_shared<Texture>();
    texture->SetPixels32(width, height, std::move(pixels));
    return texture;
}

// Reads the file back through the decoder and compares size and pixels. The ASSERT leaves this
// helper before a failed result is used, but the calling test goes on to its next line.
void ExpectSamePixels(const std::filesystem::path& path, const Texture& expected) {
    const auto decoded = PngDecoder::DecodeFile(path);
    ASSERT_TRUE(decoded) << path << ": " << decoded.Error();
    EXPECT_EQ(decoded.Value()->Width(), expected.Width());
    EXPECT_EQ(decoded.Value()->Height(), expected.Height());
    EXPECT_TRUE(decoded.Value()->GetPixels32() == expected.GetPixels32()) << path << " differs";
}

// Counts the direct entries of the folder without going into subfolders. A subfolder counts as one
// entry, which the failure test's total relies on.
std::size_t FilesIn(const std::filesystem::path& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Each test gets its own folder. It is a fixture member, so it outlives a writer declared in a
// test body, whose thread may still be writing into it.
class PictureWriterTest : public enginetest::EngineTest {
protected:
    enginetest::TempFolder folder;
};

TEST_F(PictureWriterTest, EveryQueuedPictureIsWrittenWholeInOrderAndReadsBackAsDrawn) {
    PictureWriter writer;
    std::vector<std::shared_ptr<const Texture>> pictures;
    for (int i = 0; i < 7; ++i) { // more than it queues at once: the caller waits, nothing is dropped
        // The picture is kept here as well as handed over, so the file can later be compared with
        // the very pixels that were queued.
        pictures.push_back(Picture(i));
        writer.Write(pictures.back(), (folder / ("run-" + std::to_string(i) + ".png")).string());
    }
    // Outcomes are taken only after this wait. Taken earlier, the list could lack pictures still
    // being written.
    writer.WaitAll();
    EXPECT_EQ(writer.Pending(), 0u);
    const auto finished = writer.TakeFinished();
    // The loop indexes both lists with the same i, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(finished.size(), pictures.size());
    for (std::size_t i = 0; i < finished.size(); ++i) {
        EXPECT_TRUE(finished[i].Written()) << finished[i].error;
        EXPECT_EQ(finished[i].path, (folder / ("run-" + std::to_string(i) + ".png")).string());
        ExpectSamePixels(finished[i].path, *pictures[i]);
    }
    EXPECT_TRUE(writer.TakeFinished().empty()) << "each outcome is reported once";
    EXPECT_EQ(FilesIn(folder.Path()), pictures.size()) << "no temporary file is left";
}

// Queues eight jobs, good ones among bad ones, and checks each outcome by its place in the queue.
TEST_F(PictureWriterTest, AFailedWriteIsReportedAndTheOthersAreStillWritten) {
    PictureWriter writer;
    const auto before = folder / "before.png";
    const auto missing = folder / "no-such-folder" / "lost.png";
    const auto blocked = folder / "blocked.png"; // a folder in the way: the rename fails
    const auto after = folder / "after.png";
    // Makes blocked.png itself a folder, with another folder inside it, so a finished file cannot
    // take its name.
    std::filesystem::create_directories(blocked / "inside");
    // The two bad paths stand between two good ones, so after.png shows that a failed write does
    // not stop the jobs behind it.
    for (const auto& path : {before, missing, blocked, after})
        writer.Write(Picture(3), path.string());
    // A Texture that never got any pixels goes in as the fifth job, and its refusal arrives as an
    // outcome like the others.
    writer.Write(std::make_shared<Texture>(), (folder / "empty.png").string());
    // Drawings that fail on the writer's thread: one throws, one makes no picture.
    writer.Write(PictureWriter::Drawing([]() -> std::shared_ptr<const Texture> { throw std::bad_alloc(); }),
                 (folder / "thrown.png").string());
    writer.Write(PictureWriter::Drawing([] { return std::shared_ptr<const Texture>(); }),
                 (folder / "none.png").string());
    writer.Write(PictureWriter::Drawing([] { return Picture(5); }), (folder / "drawn.png").string());
    writer.WaitAll();
    const auto finished = writer.TakeFinished();
    // Outcomes keep the queue's order: 0 before, 1 missing, 2 blocked, 3 after, 4 empty, 5 thrown,
    // 6 none, 7 drawn. The indexes below depend on it.
    ASSERT_EQ(finished.size(), 8u);
    EXPECT_TRUE(finished[0].Written());
    EXPECT_NE(finished[1].error.find("could not be written"), std::string::npos) << finished[1].error;
    EXPECT_NE(finished[2].error.find("could not be written"), std::string::npos) << finished[2].error;
    EXPECT_TRUE(finished[3].Written());
    EXPECT_NE(finished[4].error.find("empty"), std::string::npos) << finished[4].error;
    EXPECT_NE(finished[5].error.find("could not be drawn"), std::string::npos) << finished[5].error;
    EXPECT_NE(finished[6].error.find("no picture was drawn"), std::string::npos) << finished[6].error;
    EXPECT_TRUE(finished[7].Written()) << finished[7].error;
    ExpectSamePixels(before, *Picture(3));
    ExpectSamePixels(after, *Picture(3));
    ExpectSamePixels(folder / "drawn.png", *Picture(5));
    // These three jobs had no usable picture, so not even an empty file may appear under their
    // names.
    for (const char* name : {"empty.png", "thrown.png", "none.png"})
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(blocked)) << "what was in the way is kept";
    // The four are before.png, after.png, drawn.png and the folder blocked.png.
    EXPECT_EQ(FilesIn(folder.Path()), 4u) << "no temporary file is left";
    EXPECT_EQ(log.Entries().size(), 0u) << "the writer's thread logs nothing; its caller does";
}

TEST_F(PictureWriterTest, PicturesStillQueuedWhenItGoesAreWritten) {
    std::vector<std::filesystem::path> paths;
    {
        // The writer goes at the end of this block with no WaitAll, so its destructor has to
        // finish the queue. The pictures are 540 by 960 to make it likely that some are still
        // waiting then.
        PictureWriter writer;
        for (int i = 0; i < 4; ++i) {
            paths.push_back(folder / ("shot-" + std::to_string(i) + ".png"));
            writer.Write(Picture(i, 540, 960), paths.back().string());
        }
    }
    // The files are read only after the writer is gone, when no write can still be under way.
    for (std::size_t i = 0; i < paths.size(); ++i)
        ExpectSamePixels(paths[i], *Picture(static_cast<int>(i), 540, 960));
}

} // namespace

// Screenshots as files: any number in one process from one GL context, each written whole or
// reported as not written.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/EngineServices.h"
#include "platform/app/Screenshot.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;

// Members are built before the constructor body runs, so the services are there when the camera is
// created. The destructor body destroys the scene objects while the services still exist, since
// members go only after it.
class ScreenshotFiles : public enginetest::EngineTest {
protected:
    ScreenshotFiles() { GameObject::Create("Camera").AddComponent<Camera>().backgroundColor = Color::Blue(); }
    ~ScreenshotFiles() override { runtime.DestroySceneObjects(); }
    EngineServices services{runtime};
    enginetest::TempFolder folder;
};

TEST_F(ScreenshotFiles, TwoThousandInOneProcessAllSucceedOnOneContext) {
    // Building the services opens no GL context; the first Capture does.
    EXPECT_FALSE(services.offscreen.IsOpen()) << "no context before the first picture";
    const auto first = folder / "first.png";
    ASSERT_TRUE(Screenshot::Capture(runtime, first.string(), 8, 8)) << "no offscreen GL context?";
    enginetest::KeepGlDriverLoaded();
    EXPECT_TRUE(services.offscreen.IsOpen());
    const auto path = (folder / "shot.png").string();
    // Successes are counted rather than checked one by one, so a broken run gives one number
    // instead of up to 2000 failures.
    int written = 0;
    // The widths go 8, 9, 10, 8 and so on, so the picture size changes on each capture. All go to
    // one path, which leaves two files: first.png and shot.png.
    for (int i = 0; i < 2000; ++i)
        written += Screenshot::Capture(runtime, path, 8 + i % 3, 8) ? 1 : 0;
    EXPECT_EQ(written, 2000);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2)
        << "no temporary file is left beside the pictures";
}

TEST_F(ScreenshotFiles, AFolderThatCannotTakeThePictureIsReportedAndNothingIsWritten) {
    Texture image(4, 4, Color32(1, 2, 3, 255));
    const auto missing = folder / "no-such-folder" / "shot.png";
    EXPECT_FALSE(Screenshot::WritePng(image, missing.string()));
    EXPECT_EQ(log.Count("could not be written"), 1u);
    // The missing parent folder must not be created on the way to the failure.
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));
    const auto ok = folder / "shot.png";
    EXPECT_TRUE(Screenshot::WritePng(image, ok.string()));
    const auto bytes = enginetest::ReadBytes(ok);
    // Guards the iterators below, which reach four bytes into the file.
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file starts with a byte that is not text, followed by the letters PNG, hence the range
    // from 1 up to 4.
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG");
}

// The game's window on screens from 640 x 480 up: inside the usable area (panels left clear),
// the portrait column kept, never larger than asked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/gles/WindowFit.h"

namespace {

TEST(WindowFit, ThePortraitWindowFitsEveryScreenAndKeepsItsShape) {
    struct Case {
        engine::WindowRect usable;
        bool scaled;
    };
    for (const Case& c :
         {Case{{0, 0, 640, 480}, true}, Case{{0, 27, 1280, 693}, true}, Case{{0, 0, 800, 600}, true},
          Case{{1920, 0, 1920, 1053}, false}, Case{{0, 0, 2560, 1440}, false}}) {
        SCOPED_TRACE(std::to_string(c.usable.width) + " x " + std::to_string(c.usable.height));
        const engine::WindowRect r = engine::FitWindow(540, 960, c.usable);
        EXPECT_GE(r.x, c.usable.x);
        EXPECT_GE(r.y, c.usable.y);
        EXPECT_LE(r.x + r.width, c.usable.x + c.usable.width);
        EXPECT_LE(r.y + r.height, c.usable.y + c.usable.height);
        EXPECT_NEAR(static_cast<double>(r.width) / r.height, 540.0 / 960.0, 0.01);
        EXPECT_EQ(r.height < 960, c.scaled);
        EXPECT_LE(std::abs((r.x - c.usable.x) - (c.usable.x + c.usable.width - r.x - r.width)), 1)
            << "centred";
    }
}

} // namespace

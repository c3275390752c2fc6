// Lazily painted textures: the pixels are made once, on the first read or write, and are the
// same as an eager texture's; a faulty painter is logged and leaves a transparent picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Debug.h"
#include "platform/core/Texture.h"

using engine::Color32;
using engine::LogCapture;
using engine::LogLevel;
using engine::Texture;

namespace {

// A 3 x 2 gradient whose pixel (x, y) has red x * 10 + y; counts its runs.
engine::PixelPainter Gradient(int& runs) {
    return [&runs] {
        ++runs;
        std::vector<Color32> pixels;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                pixels.emplace_back(static_cast<std::uint8_t>(x * 10 + y), 0, 0, 255);
        return pixels;
    };
}

} // namespace

TEST(LazyTexture, PaintsOnceOnTheFirstReadWithoutChangingItsVersion) {
    int runs = 0;
    Texture texture(3, 2, Gradient(runs));
    const auto version = texture.Version();
    EXPECT_EQ(texture.Width(), 3);
    EXPECT_EQ(texture.Height(), 2);
    EXPECT_FALSE(texture.IsPainted());
    EXPECT_EQ(runs, 0) << "the size is known without painting";

    EXPECT_EQ(texture.GetPixel(2, 1), Color32(21, 0, 0, 255));
    EXPECT_TRUE(texture.IsPainted());
    EXPECT_EQ(texture.GetPixel(9, 9), Color32(0, 0, 0, 0)) << "outside stays transparent";
    ASSERT_EQ(texture.GetPixels32().size(), 6u);
    EXPECT_EQ(texture.GetPixels32()[1], Color32(10, 0, 0, 255));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(texture.Version(), version) << "a renderer that uploaded it need not upload again";

    // A copy made before the paint paints the same pixels on its own.
    Texture fresh(3, 2, Gradient(runs));
    const Texture copy = fresh;
    EXPECT_EQ(copy.GetPixels32(), texture.GetPixels32());
    EXPECT_FALSE(fresh.IsPainted());
}

TEST(LazyTexture, WritesApplyOverThePaintedPicture) {
    int runs = 0;
    Texture texture(3, 2, Gradient(runs));
    const auto version = texture.Version();
    texture.SetPixel(0, 0, Color32(1, 2, 3, 4));
    EXPECT_EQ(runs, 1) << "a single pixel written keeps the rest of the picture";
    EXPECT_EQ(texture.GetPixel(0, 0), Color32(1, 2, 3, 4));
    EXPECT_EQ(texture.GetPixel(1, 1), Color32(11, 0, 0, 255));
    EXPECT_GT(texture.Version(), version);

    // Replacing every pixel never runs the painter.
    Texture replaced(3, 2, Gradient(runs));
    replaced.SetPixels32(1, 1, {Color32(5, 5, 5, 5)});
    EXPECT_TRUE(replaced.IsPainted());
    EXPECT_EQ(replaced.GetPixel(0, 0), Color32(5, 5, 5, 5));
    EXPECT_EQ(runs, 1);

    // Without a painter there is nothing to wait for: a transparent picture of the size.
    const Texture none(2, 2, engine::PixelPainter{});
    EXPECT_TRUE(none.IsPainted());
    EXPECT_EQ(none.GetPixels32(), std::vector<Color32>(4, Color32(0, 0, 0, 0)));
}

TEST(LazyTexture, AFaultyPainterIsLoggedAndLeavesItTransparent) {
    struct Case {
        const char* what;
        engine::PixelPainter paint;
        const char* logged;
    };
    const Case cases[] = {
        {"too few pixels", [] { return std::vector<Color32>(5, Color32(9, 9, 9, 9)); },
         "painted 5 pixels, expected 6"},
        {"none", [] { return std::vector<Color32>(); }, "painted 0 pixels, expected 6"},
        {"throws", []() -> std::vector<Color32> { throw std::runtime_error("out of paint"); },
         "out of paint"},
        {"throws something else", []() -> std::vector<Color32> { throw 7; }, "painting failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Texture texture(3, 2, c.paint);
        texture.name = "Broken";
        ASSERT_EQ(texture.GetPixels32().size(), 6u);
        for (const Color32& pixel : texture.GetPixels32())
            EXPECT_EQ(pixel, Color32(0, 0, 0, 0));
        EXPECT_EQ(log.Count("texture \"Broken\"", LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(c.logged));
        (void)texture.GetPixel(0, 0);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 1u) << "logged once, not on every read";
    }
}

// PNG decoding: every colour type to exact byte colours, bottom row first; bad files refused.
#include <gtest/gtest.h>

#include <random>

#include "platform/core/Time.h"
#include "platform/storage/PngDecoder.h"
#include "platform/storage/PngEncoder.h"
#include "tests/platform/storage/PngTestImages.h"
#include "tests/platform/storage/TempFolder.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::RawPng;

namespace {

// A 3 x 2 RGBA image whose top row (first in the file) is red, green, blue.
RawPng SmallRgba() {
    RawPng image;
    image.width = 3;
    image.height = 2;
    // Holds 3 * 2 * 4 = 24 bytes. The colours all differ, so a flip or a swapped channel would
    // show, and the first pixel of the bottom row has alpha 0 with colour 10, 20, 30, which fails
    // if transparent pixels lose their colour.
    image.rows = {255, 0,  0,  255, 0,   255, 0,  255, 0,  0,  255, 255,  // top row
                  10,  20, 30, 0,   141, 198, 63, 255, 32, 32, 32,  128}; // bottom row
    return image;
}

// A level: 200 columns, 4 lanes, with a few tiles.
RawPng Level200x4() {
    RawPng image;
    image.width = 200;
    image.height = 4;
    // Fills the image with transparent black, 200 * 4 pixels of 4 bytes each.
    image.rows.assign(200 * 4 * 4, 0);
    for (std::uint32_t x = 0; x < 200; x += 3) {
        // Tiles sit in row 1 counted from the top. For x = 3 the offset is (200 + 3) * 4 = 812.
        std::uint8_t* p = &image.rows[(1 * 200 + x) * 4];
        // Blue carries the column, so a tile found in the wrong place can be told apart. The last
        // tile is at x = 198, which still fits a byte.
        p[0] = 255, p[1] = 255, p[2] = static_cast<std::uint8_t>(x), p[3] = 255;
    }
    return image;
}

} // namespace

TEST(PngDecoder, RowsComeOutBottomRowFirstWithExactBytes) {
    auto decoded = PngDecoder::Decode(enginetest::EncodeRaw(SmallRgba()), "levels/small.png");
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    const Texture& t = *decoded.Value();
    ASSERT_EQ(t.Width(), 3);
    ASSERT_EQ(t.Height(), 2);
    // The texture takes its name from the path without folder and extension.
    EXPECT_EQ(t.name, "small");
    EXPECT_EQ(t.GetPixel(0, 0), Color32(10, 20, 30, 0)) << "pixel (0, 0) is the bottom-left one";
    EXPECT_EQ(t.GetPixel(1, 0), Color32(141, 198, 63, 255));
    EXPECT_EQ(t.GetPixel(2, 0), Color32(32, 32, 32, 128));
    EXPECT_EQ(t.GetPixel(0, 1), Color32(255, 0, 0, 255));
    // Index 2 + 1 * 3 = 5 is the last of six pixels: the right end of the top row, which is the
    // third pixel in the file.
    EXPECT_EQ(t.GetPixels32()[2 + 1 * 3], Color32(0, 0, 255, 255)) << "element x + y * W";
}

TEST(PngDecoder, EveryColourTypeBecomesByteColours) {
    // Two opposite corners are compared, so a vertical or horizontal flip of an image with
    // distinct corners is caught.
    struct Case {
        const char* name;
        RawPng image;
        Color32 bottomLeft;
        Color32 topRight;
    };
    // The initialisers give width, height, colour type, bit depth, interlacing, raw rows from the
    // top, palette and palette alpha. The second row here starts with 7, 8, 9, so that is the
    // expected bottom-left pixel, with alpha 255 added.
    RawPng rgb{2, 2, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}};
    RawPng gray{2, 2, PNG_COLOR_TYPE_GRAY, 8, false, {0, 50, 100, 255}, {}, {}};
    RawPng grayAlpha{2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {7, 0, 9, 200}, {}, {}};
    // Eight pixels share one byte, with the highest bit leftmost. The set bits are the first and
    // last pixels, and a 1-bit value of 1 widens to 255.
    RawPng gray1{8, 1, PNG_COLOR_TYPE_GRAY, 1, false, {0b10000001}, {}, {}};
    // The row holds indices 1 and 0, so the left pixel takes entry 1 (255, 255, 0, opaque) and the
    // right one entry 0 (0, 255, 255, alpha 0). Reading the indices in the wrong order would swap
    // the corners.
    RawPng palette{2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {1, 0}, {{0, 255, 255}, {255, 255, 0}}, {0, 255}};
    // PNG stores 16-bit samples with the high byte first, so 0x12 0x34 becomes 0x12. The sample
    // 0x00 0xff must become 0, whereas scaling with rounding would give 1.
    RawPng deep{
        1,
        2,
        PNG_COLOR_TYPE_RGBA,
        16,
        false,
        {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xff, 0xff, 0x00, 0xff, 0x01, 0x00, 0x02, 0x00, 0x80, 0x00},
        {},
        {}};
    // The corners of this image are transparent, so the table proves little about interlacing
    // beyond the size. The tile check after the loop is what shows that pixels land in the right
    // place.
    RawPng interlaced = Level200x4();
    interlaced.interlaced = true;
    const std::vector<Case> cases = {
        {"rgb", rgb, {7, 8, 9, 255}, {4, 5, 6, 255}},
        {"gray", gray, {100, 100, 100, 255}, {50, 50, 50, 255}},
        {"gray+alpha", grayAlpha, {7, 7, 7, 0}, {9, 9, 9, 200}},
        {"gray 1-bit", gray1, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"palette+tRNS", palette, {255, 255, 0, 255}, {0, 255, 255, 0}},
        {"16-bit keeps the high byte", deep, {0x00, 0x01, 0x02, 0x80}, {0x12, 0x56, 0x9a, 0xff}},
        {"interlaced", interlaced, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto decoded = PngDecoder::Decode(enginetest::EncodeRaw(c.image), c.name);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        const Texture& t = *decoded.Value();
        EXPECT_EQ(t.Width(), static_cast<int>(c.image.width));
        EXPECT_EQ(t.Height(), static_cast<int>(c.image.height));
        EXPECT_EQ(t.GetPixel(0, 0), c.bottomLeft);
        EXPECT_EQ(t.GetPixel(t.Width() - 1, t.Height() - 1), c.topRight);
    }
    auto gray1Decoded = PngDecoder::Decode(enginetest::EncodeRaw(gray1), "g");
    // The second bit is 0, so this pixel is opaque black, which the two white corners in the table
    // could not show.
    EXPECT_EQ(gray1Decoded.Value()->GetPixel(1, 0), Color32(0, 0, 0, 255));
    auto level = PngDecoder::Decode(enginetest::EncodeRaw(interlaced), "i");
    // The tile at x = 3 has blue 3, and with 4 rows the file's row 1 lands at y = 4 - 1 - 1 = 2.
    EXPECT_EQ(level.Value()->GetPixel(3, 2), Color32(255, 255, 3, 255)) << "row 1 from the top is y = 2";
}

TEST(PngDecoder, BadFilesAreRefusedWithTheFileAndTheReason) {
    const auto good = enginetest::EncodeRaw(Level200x4());
    auto badCrc = good;
    badCrc[good.size() / 2] ^= 0x40; // inside the compressed data
    // Each of these two images is one pixel over 16384 on one side and 1 on the other, so each
    // tests one side limit alone.
    RawPng wide{16385, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(16385, 0), {}, {}};
    RawPng tall{1, 16385, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(16385, 0), {}, {}};
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    // The cuts follow the PNG layout. The first 8 bytes are the signature, 20 bytes end after the
    // width but before the height, the last 12 bytes are the empty end chunk, and 30 bytes reach
    // past it into the chunk before.
    const std::vector<Case> cases = {
        {"empty", {}, "not a PNG"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'p', 'n', 'g', '!'}, "not a PNG"},
        {"signature only", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), "truncated"},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), "truncated"},
        {"cut in the data", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() - 30),
         "truncated"},
        {"cut before the end chunk", std::vector<std::uint8_t>(good.begin(), good.end() - 12), "truncated"},
        {"damaged data", badCrc, ""},
        {"too wide", enginetest::EncodeRaw(wide), "too large: 16385 x 1"},
        {"too tall", enginetest::EncodeRaw(tall), "too large: 1 x 16385"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The texture starts with a known size and colour, so a refused file that had already
        // resized or partly filled it would be noticed.
        Texture texture(2, 2, Color32(1, 2, 3, 4));
        const Status status =
            PngDecoder::DecodeInto(texture, c.bytes, std::string("levels/") + c.name + ".png");
        ASSERT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(std::string("levels/") + c.name + ".png"), std::string::npos)
            << status.Error();
        EXPECT_NE(status.Error().find(c.reason), std::string::npos) << status.Error();
        EXPECT_EQ(texture.Width(), 2) << "a refused file leaves the texture as it was";
        EXPECT_EQ(texture.GetPixel(1, 1), Color32(1, 2, 3, 4));
    }
    EXPECT_TRUE(
        PngDecoder::Decode(
            enginetest::EncodeRaw(
                {16384, 1, PNG_COLOR_TYPE_GRAY, 8, false, std::vector<std::uint8_t>(16384, 0), {}, {}}),
            "edge")
            .Ok())
        << "16384 on a side is still accepted";
}

TEST(PngDecoder, OurEncoderRoundTrips) {
    Texture level(200, 4, Color32(0, 0, 0, 0));
    // The two marked pixels are opposite corners with different colours. A flip in just one of
    // encoder and decoder would swap them.
    level.SetPixel(0, 0, Color32(0, 255, 255, 255));
    level.SetPixel(199, 3, Color32(212, 255, 152, 255));
    auto bytes = PngEncoder::Encode(level);
    ASSERT_TRUE(bytes.Ok());
    auto back = PngDecoder::Decode(bytes.Value(), "round");
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value()->GetPixels32(), level.GetPixels32());
    // A default-made texture must come back as a failed result.
    EXPECT_FALSE(PngEncoder::Encode(Texture()).Ok());
}

// Adds nothing to EngineTest but a suite name of its own: GoogleTest does not let TEST and TEST_F
// share one, and PngDecoder is already used with TEST.
class PngFilesTest : public enginetest::EngineTest {};

TEST_F(PngFilesTest, FilesAreReadFromTheDataFolderOnlyAndErrorsNameThem) {
    enginetest::TempFolder root;
    std::filesystem::create_directories(root / "data" / "KPX");
    enginetest::WriteBytes(root / "data" / "KPX" / "BlackStatic.png", enginetest::EncodeRaw(SmallRgba()));
    // A valid image next to the data folder. Its refusal below must therefore come from where it
    // lies, not from its content.
    enginetest::WriteBytes(root / "stray.png", enginetest::EncodeRaw(SmallRgba()));
    // Has to come before the loads, since LoadData looks for relative names such as "broken.png"
    // under this folder.
    Application::SetDataPath((root / "data").string());

    // An absolute path is accepted as long as it lies inside the data folder.
    auto loaded = PngDecoder::LoadData(Application::DataPath() + "/KPX/BlackStatic.png");
    ASSERT_TRUE(loaded.Ok()) << loaded.Error();
    EXPECT_EQ(loaded.Value()->Width(), 3);
    EXPECT_FALSE(PngDecoder::LoadData("../stray.png").Ok());
    // DecodeFile has no such folder limit, and its success shows that the stray file itself is
    // readable.
    EXPECT_TRUE(PngDecoder::DecodeFile(root / "stray.png").Ok());

    // A correct signature followed by two bytes, so the file ends inside the length field of its
    // first chunk.
    enginetest::WriteBytes(root / "data" / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
    auto broken = PngDecoder::LoadData("broken.png");
    ASSERT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("broken.png"), std::string::npos) << broken.Error();
    EXPECT_NE(PngDecoder::LoadData("missing.png").Error().find("missing.png"), std::string::npos);
}

// Thousands of mutated files, with the chunk checksums repaired half the time so mutations
// reach the header, palette and compressed-data handling behind them.
TEST(PngDecoder, MutatedFilesAreDecodedOrRefusedButNeverCrash) {
    // At 4 bits per pixel a row of four takes two bytes: 0x01 0x23 are the indices 0, 1, 2, 3. The
    // loop below adds 16 entries, enough for each possible index, and the alpha list covers just
    // the first two; PNG treats the others as opaque.
    RawPng palette{4, 2, PNG_COLOR_TYPE_PALETTE, 4, false, {0x01, 0x23, 0x45, 0x67}, {}, {0, 128}};
    for (int i = 0; i < 16; ++i)
        palette.palette.push_back({static_cast<png_byte>(i * 16), 0, 0});
    RawPng interlaced = SmallRgba();
    interlaced.interlaced = true;
    // The seeds differ in colour type, depth and interlacing, so the edits reach different
    // decoding paths. The last one needs 3 * 3 pixels * 2 channels * 2 bytes = 36 bytes.
    const std::vector<std::vector<std::uint8_t>> seeds = {
        enginetest::EncodeRaw(Level200x4()), enginetest::EncodeRaw(SmallRgba()),
        enginetest::EncodeRaw(palette), enginetest::EncodeRaw(interlaced),
        enginetest::EncodeRaw(
            {3, 3, PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, std::vector<std::uint8_t>(36, 0x80), {}, {}})};
    std::mt19937 random(99);
    int decoded = 0, refused = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> file = seeds[i % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e) {
            // Skips the 8 signature bytes, because damage there would end most runs at the first
            // check.
            const std::size_t at = 8 + random() % (file.size() - 8);
            switch (random() % 5) {
            case 0:
                file[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                file[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                break;
            case 2:
                // Cuts the file anywhere after the signature, down to the bare 8 bytes.
                file.resize(at);
                break;
            case 3:
                file.insert(file.begin() + static_cast<long>(at), static_cast<std::uint8_t>(random()));
                break;
            case 4:
                file[16 + random() % 8] = static_cast<std::uint8_t>(random());
                break; // width, height
            }
            // With nothing left after the signature, the next edit would take a modulo by zero.
            if (file.size() <= 8) break;
        }
        // Five seeds take turns while repair alternates between odd and even rounds, so each seed
        // is run both with and without repaired checksums.
        if (i % 2 == 0) enginetest::FixChunkCrcs(file);
        auto result = PngDecoder::Decode(file, "fuzz.png");
        if (result.Ok()) {
            ++decoded;
            const Texture& t = *result.Value();
            // A damaged header may still decode, but the pixel count must match the size the
            // texture reports.
            EXPECT_EQ(t.GetPixels32().size(), std::size_t(t.Width()) * std::size_t(t.Height()));
        } else {
            ++refused;
            EXPECT_NE(result.Error().find("fuzz.png"), std::string::npos);
        }
    }
    // Both outcomes must occur, or the loop would have tested only one side of the decoder.
    EXPECT_GT(decoded, 0);
    EXPECT_GT(refused, 0);
}

TEST(PngDecoder, LimitsOfTheCallerAreCheckedOnTheHeader) {
    // A small file claiming a huge transparent image: refused before a pixel is taken.
    RawPng huge{16384, 16384, PNG_COLOR_TYPE_GRAY, 1, false, std::vector<std::uint8_t>(16384 / 8 * 16384, 0),
                {},    {}};
    // At 1 bit per pixel the raw rows take 2048 * 16384 bytes, about 33 million, yet zeros
    // compress to a small file. The header still claims 268,435,456 pixels.
    const auto bytes = enginetest::EncodeRaw(huge);
    EXPECT_LT(bytes.size(), 200'000u);
    // Each set names a bound this image breaks: height 16384 over 64, width 16384 over 8192, and
    // the pixel count over 1,048,576. Bounds not named keep their defaults.
    for (const PngLimits& limits :
         {PngLimits{.maxWidth = 16384, .maxHeight = 64}, PngLimits{.maxWidth = 8192, .maxHeight = 16384},
          PngLimits{.maxPixels = 1 << 20}}) {
        const auto r = PngDecoder::Decode(bytes, "huge.png", limits);
        ASSERT_FALSE(r.Ok());
        EXPECT_NE(r.Error().find("huge.png': too large: 16384 x 16384"), std::string::npos) << r.Error();
    }
    const auto small = enginetest::EncodeRaw(Level200x4());
    // The bounds are inclusive: 200 * 4 = 800 pixels pass a limit of 800 and fail one of 799.
    EXPECT_TRUE(PngDecoder::Decode(small, "l", {.maxWidth = 200, .maxHeight = 4, .maxPixels = 800}).Ok());
    EXPECT_FALSE(PngDecoder::Decode(small, "l", {.maxWidth = 200, .maxHeight = 4, .maxPixels = 799}).Ok());
}

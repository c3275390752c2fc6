// The web page's icons and manifest (app/pageart): what a launcher and the install checks read.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "app/pageart/PageArt.h"
#include "platform/storage/PngDecoder.h"
#include "tests/app/FolderTest.h"

namespace {

using stackrun::pageart::Icons;

// Writes the page's art to a scratch folder and reads it back from disk, as a browser would: icons
// are decoded and examined pixel by pixel, and the manifest is parsed as JSON. Icons() supplies
// the file names, sizes and maskable flags that the pictures are held to. The last test makes the
// write itself fail.
class PageArtTest : public apptest::FolderTest {};

// Sum of the three channel differences, alpha left out: (10, 20, 30) and (12, 19, 30) are 3 apart,
// which the icon test still takes as sky.
int Distance(const engine::Color32& a, const engine::Color32& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(PageArtTest, IconsAreOpaqueLogosOnTheSkyAndTheMaskableOneKeepsItInTheSafeZone) {
    ASSERT_TRUE(stackrun::pageart::Write(dir).Ok());
    for (const auto& icon : Icons()) {
        SCOPED_TRACE(icon.file);
        auto decoded = engine::PngDecoder::DecodeFile(std::filesystem::path(dir) / icon.file);
        ASSERT_TRUE(decoded.Ok()) << decoded.Error();
        const engine::Texture& t = *decoded.Value();
        ASSERT_EQ(t.Width(), icon.size);
        ASSERT_EQ(t.Height(), icon.size);
        int logo = 0, outsideSafeZone = 0;
        const float centre = static_cast<float>(icon.size) / 2;
        for (int y = 0; y < icon.size; ++y) {
            const engine::Color32 sky = t.GetPixel(0, y); // the left edge is sky on every row
            for (int x = 0; x < icon.size; ++x) {
                const engine::Color32 p = t.GetPixel(x, y);
                ASSERT_EQ(p.a, 255) << "at " << x << "," << y;
                if (Distance(p, sky) <= 3) continue;
                ++logo;
                const float r =
                    std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
                // The safe zone of a maskable icon is a circle with a radius of 40% of its size,
                // 204.8 pixels for 512. Distance is measured from the pixel's centre, hence the
                // added halves.
                if (r > 0.4f * static_cast<float>(icon.size)) ++outsideSafeZone;
            }
        }
        // Without this a blank icon would pass, having no logo pixel outside the zone.
        EXPECT_GT(logo, icon.size * icon.size / 10) << "the logo covers a good part of the icon";
        if (icon.maskable) {
            EXPECT_EQ(outsideSafeZone, 0) << "a round mask would cut the logo";
        }
    }
}

TEST_F(PageArtTest, ManifestListsTheLauncherIconsWithTheSkyColours) {
    ASSERT_TRUE(stackrun::pageart::Write(dir).Ok());
    const nlohmann::json manifest = nlohmann::json::parse(std::ifstream(dir + "/manifest.webmanifest"));
    EXPECT_EQ(manifest.at("start_url"), "./");
    EXPECT_EQ(manifest.at("display"), "fullscreen");
    EXPECT_EQ(manifest.at("orientation"), "portrait");
    EXPECT_EQ(manifest.at("theme_color"), stackrun::pageart::ThemeColour());
    EXPECT_EQ(manifest.at("background_color"), stackrun::pageart::BackgroundColour());
    // If both were equal, a manifest with the two swapped would go unnoticed.
    EXPECT_NE(stackrun::pageart::ThemeColour(), stackrun::pageart::BackgroundColour());
    std::set<std::string> listed;
    for (const auto& icon : manifest.at("icons")) {
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / icon.at("src").get<std::string>()));
        listed.insert(icon.at("sizes").get<std::string>() + " " + icon.at("purpose").get<std::string>());
    }
    // Comparing whole sets catches an extra size and purpose pair as well as a missing one.
    EXPECT_EQ(listed, (std::set<std::string>{"192x192 any", "512x512 any", "512x512 maskable"}));
}

TEST_F(PageArtTest, AFolderThatCannotBeMadeIsAnErrorWithNothingWritten) {
    std::filesystem::create_directories(dir);
    // A file in the path's middle stops folder creation even for root, which permission bits would
    // not.
    std::ofstream(dir + "/file") << "not a folder";
    const engine::Status written = stackrun::pageart::Write(dir + "/file/page");
    EXPECT_FALSE(written.Ok());
    EXPECT_NE(written.Error().find("file/page"), std::string::npos) << written.Error();
}

} // namespace

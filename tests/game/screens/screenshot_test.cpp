// What a player sees, rendered offscreen at 540 x 960: the start screen, the in-game screen
// mid-run, the fail screen, the store, and the road after a road skin is bought. Checked by
// sampling regions of the picture; the pictures are written to the test folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/Events.h"
#include "game/flow/CoinManager.h"
#include "game/flow/Player.h"
#include "platform/app/OffscreenRenderer.h"
#include "platform/app/Screenshot.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/support/GlDriverPin.h"

using namespace engine;

namespace {

constexpr int kWidth = 540, kHeight = 960;

struct Mean {
    float r = 0, g = 0, b = 0;
};

// Mean colour (0..255) of pixels [x0, x1) x [y0, y1), y from the bottom.
Mean MeanOf(const Texture& image, int x0, int y0, int x1, int y1) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = image.GetPixel(x, y);
            m.r += c.r;
            m.g += c.g;
            m.b += c.b;
            ++n;
        }
    return {m.r / static_cast<float>(n), m.g / static_cast<float>(n), m.b / static_cast<float>(n)};
}

// Pixels of [x0, x1) x [y0, y1) that are near white (the whole width by default).
int WhitePixels(const Texture& image, int y0, int y1, int x0 = 0, int x1 = kWidth) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = image.GetPixel(x, y);
            if (c.r > 225 && c.g > 225 && c.b > 215) ++n;
        }
    return n;
}

void ExpectColour(const Mean& m, float r, float g, float b, const char* what, float tolerance = 14) {
    EXPECT_NEAR(m.r, r, tolerance) << what;
    EXPECT_NEAR(m.g, g, tolerance) << what;
    EXPECT_NEAR(m.b, b, tolerance) << what;
}

class Screenshots : public gametest::ScreensFixture {
protected:
    Screenshots() {
        Screen::SetSize(kWidth, kHeight);
        EXPECT_TRUE(offscreen.Open()); // held open, so the driver stays loaded between shots
    }
    ~Screenshots() override { enginetest::KeepGlDriverLoaded(); }

    std::shared_ptr<Texture> Shot(const char* name) {
        auto image = offscreen.Render(services->render);
        if (!image) {
            ADD_FAILURE() << "no offscreen context";
            return std::make_shared<Texture>(kWidth, kHeight);
        }
        const auto path =
            std::filesystem::path(testing::TempDir()) / (std::string("runner_") + name + ".png");
        EXPECT_TRUE(Screenshot::WritePng(*image, path.string()));
        return image;
    }

    OffscreenRenderer offscreen{kWidth, kHeight};
};

} // namespace

TEST_F(Screenshots, StartGameAndFailScreensShowWhatThePlayerExpects) {
    LoadLevels();
    Frames(40);
    auto start = Shot("start");
    // Title (centre 384 canvas units below the top: 192 px), the purple store button at the
    // bottom, the gold coin of the counter at the top right.
    EXPECT_GT(WhitePixels(*start, 740, 800), 3000) << "the title";
    EXPECT_GT(WhitePixels(*start, 740, 800, 20, 200), 1000) << "its left part, clear of the score's place";
    ExpectColour(MeanOf(*start, 176, 100, 186, 130), 120, 82, 242, "the store button");
    const Mean coin = MeanOf(*start, 388, 903, 402, 917);
    EXPECT_TRUE(coin.r > 200 && coin.g > 140 && coin.b < 110)
        << "the coin " << coin.r << " " << coin.g << " " << coin.b;

    Tap();
    Frames(60);
    auto game = Shot("game");
    EXPECT_LT(WhitePixels(*game, 740, 800, 20, 200), 50) << "the title has gone";
    ExpectColour(MeanOf(*game, 86, 824, 94, 836), 255, 153, 41, "the current level's disc");
    EXPECT_GT(WhitePixels(*game, 815, 845), 60) << "the level numbers";

    Player::GetInstance()->GameOver();
    driver.RunSeconds(1.0f);
    auto fail = Shot("fail");
    EXPECT_GT(WhitePixels(*fail, 615, 675), 2500) << "CRASHED!";
    const Mean before = MeanOf(*game, 0, 300, 40, 500), after = MeanOf(*fail, 0, 300, 40, 500);
    EXPECT_GT(after.r - after.b, before.r - before.b + 40) << "the red tint";
}

TEST_F(Screenshots, TheStoreShowsItsTilesAndABoughtRoadSkinColoursTheRoad) {
    LoadLevels();
    Frames(30);
    auto slate = Shot("road_before");
    Gulfway::CoinManager::ChangeCoinsCount(150);
    TapOn(Find<Gulfway::UI::Start>().GetTransform().Find("StoreButton")->GetGameObject());
    Frames(5);
    TapOn(Find<Gulfway::UI::Store>().GetTransform().Find("RoadTab")->GetGameObject());
    Frames(5);
    auto store = Shot("store");
    ExpectColour(MeanOf(*store, 10, 10, 40, 60), 25.5f, 28, 53.5f, "the backdrop", 4);
    // The first tile (selected, enlarged) is light; the second shows the padlock's gold.
    ExpectColour(MeanOf(*store, 22, 520, 32, 600), 242, 245, 255, "the selected tile", 10);
    ExpectColour(MeanOf(*store, 255, 550, 263, 560), 255, 189, 46, "a padlock on the second", 20);
    EXPECT_GT(WhitePixels(*store, 890, 950), 1500) << "the title";

    TapOn(Find<Gulfway::UI::Store>().buttons[1]->GetTransform().Find("Tile")->GetGameObject()); // the meadow
    Frames(5);
    TapOn(Find<Gulfway::UI::Store>().GetTransform().Find("CloseButton")->GetGameObject());
    Frames(5);
    auto meadow = Shot("road_after");
    const Mean a = MeanOf(*slate, 110, 5, 210, 60), b = MeanOf(*meadow, 110, 5, 210, 60);
    EXPECT_GT(a.b, a.g) << "the slate road is blue-grey";
    EXPECT_GT(b.g, b.r + 30) << "the meadow road is green";
    EXPECT_GT(b.g, b.b + 30);
}

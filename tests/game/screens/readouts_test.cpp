// The optional aids: the overlay frame-time read-out, the frame-rate text, and the help
// overlay's fuel read-out and its way back to the main scene.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "framework/ui/JetPackFuelSource.h"
#include "game/screens/DisplayFrameRate.h"
#include "game/screens/FPSDisplay.h"
#include "game/screens/HelpUI.h"
#include "game/screens/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

using namespace engine;

namespace {

// Each test builds a small scene from bare objects, steps frames, and reads the result off a label
// or a Text. The frame-time label is collected by running the GUI pass by hand, while the other
// two read-outs write into a Text the test assigns to them. The help overlay is handed a plain
// component and gets the fuel through the interface that Jetpack implements. The first two tests
// change the time scale to tell real time from game time.
struct Jetpack : Component, Torvane::UI::IJetPackFuelSource {
    float fuel = 0;
    float GetJetPackFuel() const override { return fuel; }
};

// Parsing stops at the first character that cannot belong to a number. Text that does not begin
// with one leaves -1, far from any expected rate.
float Number(const std::string& text) {
    float value = -1;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

class Readouts : public gametest::GameFixture {};

} // namespace

TEST_F(Readouts, TheFrameTimeLabelSettlesOnTheRealFrameTimeInTheUpperRightCorner) {
    Screen::SetSize(540, 960);
    GameObject::Create("Fps").AddComponent<Gulfway::FPSDisplay>();
    Time::SetTimeScale(0.25f); // real time is what counts
    // A label fed by scaled time would settle near 4.2 ms, a quarter of the real 16.7 ms.
    Frames(120);
    const auto& labels = services->ui.RunGuiPass();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "16.7 ms (60 fps)");
    EXPECT_EQ(labels[0].rect, Rect(0, 0, 540, 19));
    EXPECT_EQ(labels[0].style.fontSize, 25) << "960 * 2 / 75, truncated";
    EXPECT_EQ(labels[0].style.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(labels[0].style.textColor, Color(0, 0, 0.5f, 1));
}

TEST_F(Readouts, TheFrameRateTextFollowsGameTime) {
    GameObject& go = GameObject::Create("Rate");
    Text& text = go.AddComponent<Text>();
    go.AddComponent<Gulfway::UI::DisplayFrameRate>().frameRate = text;
    Frames(1);
    EXPECT_NEAR(Number(text.GetText()), 60, 0.01);
    Time::SetTimeScale(0.5f);
    Frames(1);
    // At half scale a frame lasts 1/120 s of game time, so the rate doubles.
    EXPECT_NEAR(Number(text.GetText()), 120, 0.01);
}

TEST_F(Readouts, TheHelpOverlayShowsWholeFuelUnitsAndEscapeGoesBackToTheMainScene) {
    GameObject& go = GameObject::Create("Help");
    auto& help = go.AddComponent<Gulfway::UI::HelpUI>();
    Text& fuel = go.AddComponent<Text>();
    fuel.SetText("--");
    help.JetPackFuel = fuel;
    Frames(3);
    EXPECT_EQ(fuel.GetText(), "--") << "no character: the text keeps what it shows";

    auto& jetpack = GameObject::Create("Character").AddComponent<Jetpack>();
    help.Player = jetpack;
    // The cast cuts toward zero: -3.9 gives -3, where rounding down would give -4.
    for (const auto& [value, shown] :
         std::vector<std::pair<float, std::string>>{{12.7f, "12"}, {-3.9f, "-3"}, {0.4f, "0"}}) {
        jetpack.fuel = value;
        Frames(2);
        EXPECT_EQ(fuel.GetText(), shown);
    }
    help.Player = go.AddComponent<Text>(); // not a character
    Frames(3);
    EXPECT_EQ(log.Count("has no jetpack fuel to show", LogLevel::Error), 1u) << "said once";

    SceneManager::Register("MainScene", [] { GameObject::Create("MainSceneMarker"); });
    help.LoadSceneScript = GameObject::Create("Loader").AddComponent<Gulfway::SceneLoader>();
    // Slowed on purpose, so the last check proves that leaving restores the scale.
    Time::SetTimeScale(0.3f);
    services->input.QueueKeyTap(KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(GameObject::Find("MainSceneMarker"));
    EXPECT_FALSE(GameObject::Find("Help"));
    EXPECT_EQ(Time::TimeScale(), 1);
}

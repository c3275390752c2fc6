// Buttons and texts: press feedback of the three button variants through the UI event
// system, the click list, the hit-target switch, the entrance animations and BaseText.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/BaseButtonColor.h"
#include "framework/ui/BaseButtonImage.h"
#include "framework/ui/BaseButtonScale.h"
#include "framework/ui/BaseText.h"
#include "tests/framework/ui/UiTest.h"

using namespace engine;
using frameworktest::UiTest;
using Torvane::UI::BaseButton;
using Torvane::UI::BaseButtonColor;
using Torvane::UI::BaseButtonImage;
using Torvane::UI::BaseButtonScale;
using Torvane::UI::BaseText;

namespace {

class ControlsTest : public UiTest {
protected:
    // The colour is set while the object is inactive because the button is created on activation,
    // and a colour button takes the colour it finds then as the one to return to. Setting it later
    // would change what the release test measures.
    template <class T>
    T& MakeButton(Color color = Color::White()) {
        GameObject& go = Rect("Button");
        go.SetActive(false); // the image is in place before the button is created
        go.AddComponent<Image>().SetColor(color);
        T& button = go.AddComponent<T>();
        go.SetActive(true);
        return button;
    }
};

// Compares all four channels, alpha included. The tolerance of 0.001 is finer than one step of an
// 8-bit channel, about 0.0039, so colours one step apart still count as different.
bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

// The flag is set before the append and cleared after it, so both brackets are dropped with the
// tag: "<color=#ff0000>HE" gives "HE". A tag cut short swallows the rest of the text, so the
// typing test counts brackets separately.
std::string StripTags(const std::string& s) {
    std::string out;
    bool inTag = false;
    for (char c : s) {
        if (c == '<') inTag = true;
        if (!inTag) out += c;
        if (c == '>') inTag = false;
    }
    return out;
}

} // namespace

TEST_F(ControlsTest, AQuickReleaseOfAScaleButtonGrowsBackFromWhereTheShrinkStood) {
    auto& button = MakeButton<BaseButtonScale>();
    PressCentre();
    Frames(4); // the shrink starts on the tween update after the press: 3 of its 6 frames
    const float shrunk = button.GetScaleX();
    EXPECT_NEAR(shrunk, 0.9f, 0.02f);
    ReleaseCentre();
    Frames(1);
    EXPECT_NEAR(button.GetScaleX(), shrunk, 1e-4f) << "killed where it stood, the growth not yet begun";
    // Three frames into the growth, the scale must lie strictly between where the shrink stopped
    // and 1; a jump to either end fails.
    Frames(3);
    EXPECT_GT(button.GetScaleX(), shrunk);
    EXPECT_LT(button.GetScaleX(), 1.0f);
    // Makes seven frames since the release: one that starts the growth and six for its 0.1 s. The
    // sequence must then be gone as well, not just at its end value.
    Frames(3);
    EXPECT_FLOAT_EQ(button.GetScaleX(), 1.0f) << "back to 1 in 0.1 s";
    EXPECT_FALSE(button.IsAnySequenceRunning());
}

TEST_F(ControlsTest, AColourButtonReturnsToTheColourItsVisualHadWhenCreated) {
    const Color created(0.2f, 0.4f, 0.9f, 1);
    auto& button = MakeButton<BaseButtonColor>(created);
    button.SetColor(Color::Red()); // changed after creation: not what a release returns to
    PressCentre();
    Frames(20);
    EXPECT_TRUE(Near(button.GetColor(), button.pressedColor));
    EXPECT_TRUE(Near(button.pressedColor, Color(200 / 255.0f, 200 / 255.0f, 200 / 255.0f, 1)));
    ReleaseCentre();
    // One frame to start and five of the twelve that 0.2 s takes, so the colour is still on its
    // way. Ten more frames pass the end.
    Frames(6);
    const Color midway = button.GetColor();
    EXPECT_FALSE(Near(midway, created)) << "0.2 s to get there";
    Frames(10);
    EXPECT_TRUE(Near(button.GetColor(), created));
}

TEST_F(ControlsTest, AnImageButtonShowsItsPressedPictureOnlyWhilePressed) {
    GameObject& go = Rect("Button");
    // Inactive until both pictures are assigned, because creation is what puts normalImage on the
    // image.
    go.SetActive(false);
    Image& image = go.AddComponent<Image>();
    auto& button = go.AddComponent<BaseButtonImage>();
    // Two textures of equal size are enough: the checks compare the pointers, not the pixels.
    button.normalImage = std::make_shared<Texture>(2, 2);
    button.pressedImage = std::make_shared<Texture>(2, 2);
    go.SetActive(true);
    EXPECT_EQ(image.sprite, button.normalImage) << "shown when created";
    PressCentre();
    Frames(1);
    EXPECT_EQ(image.sprite, button.pressedImage);
    ReleaseCentre();
    Frames(1);
    EXPECT_EQ(image.sprite, button.normalImage);
}

TEST_F(ControlsTest, AClickRunsTheCallbacksInOrderAndAButtonThatIsNoHitTargetGetsNothing) {
    auto& button = MakeButton<BaseButtonScale>();
    std::vector<int> calls;
    button.onClick.push_back([&] { calls.push_back(1); });
    button.onClick.push_back([&] { calls.push_back(2); });
    EXPECT_TRUE(button.IsRaycaseTarget());
    // No Frames call separates press and release, so a click this short must still run each
    // callback once, in the order they were added.
    PressCentre();
    ReleaseCentre();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    button.SetRaycastTarget(false);
    EXPECT_FALSE(button.IsRaycaseTarget());
    PressCentre();
    // Leaves time for a shrink to show. The quick-release test finds the button still shrunk one
    // frame after the release, so a scale of 1 below means the press had no effect.
    Frames(3);
    ReleaseCentre();
    Frames(1);
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(button.GetScaleX(), 1.0f) << "no press feedback either";
}

TEST_F(ControlsTest, EntranceAnimationsStartFromNothingAndEndWhole) {
    auto& fading = MakeButton<BaseButtonScale>();
    fading.AnimateFadeShow(0.5f);
    EXPECT_EQ(fading.GetFade(), 0);
    // About 15 of the 30 frames. InSine at half time gives 1 - cos(45°), about 0.29, whereas a
    // linear fade would stand at 0.5 and fail the upper bound.
    Frames(16);
    EXPECT_GT(fading.GetFade(), 0.1f);
    EXPECT_LT(fading.GetFade(), 0.5f) << "InSine starts slowly";
    Frames(20);
    EXPECT_FLOAT_EQ(fading.GetFade(), 1);

    auto& growing = MakeButton<BaseButtonScale>();
    growing.AnimateScaleShow(0.5f);
    EXPECT_EQ(growing.GetScaleX(), 0);
    // The overshoot is over by the time the animation ends, so the largest scale is collected
    // frame by frame.
    float peak = 0;
    for (int i = 0; i < 36; ++i) {
        Frames(1);
        peak = std::max(peak, growing.GetScaleX());
    }
    EXPECT_GT(peak, 1.02f) << "OutBack overshoots";
    EXPECT_FLOAT_EQ(growing.GetScaleX(), 1);
}

TEST_F(ControlsTest, BaseTextWritesNumbersInDecimalAndTypesRichTextWithItsTagsWhole) {
    GameObject& go = Rect("Label");
    // Placed before BaseText on the same object, so that BaseText finds it as its text component.
    RichText& label = go.AddComponent<RichText>();
    auto& text = go.AddComponent<BaseText>();
    EXPECT_EQ(text.GetTextComponent(), &label);
    for (const auto& [value, shown] :
         std::vector<std::pair<int, std::string>>{{42, "42"}, {-7, "-7"}, {0, "0"}}) {
        text.SetText(value);
        EXPECT_EQ(label.GetText(), shown);
    }

    // Clears the "0" left by the loop, so that typing starts from an empty label.
    text.SetText("");
    text.TweenText("<color=#ff0000>HELLO</color> you", 1.0f);
    std::vector<std::string> seen;
    // Covers the 60 frames of typing with a few to spare and keeps the text of each frame, since a
    // cut tag might be visible for one frame only.
    for (int i = 0; i < 65; ++i) {
        Frames(1);
        seen.push_back(label.GetText());
    }
    EXPECT_EQ(label.GetText(), "<color=#ff0000>HELLO</color> you");
    for (const std::string& s : seen) {
        EXPECT_EQ(std::count(s.begin(), s.end(), '<'), std::count(s.begin(), s.end(), '>'))
            << "a tag cut: " << s;
        EXPECT_TRUE(std::string("HELLO you").starts_with(StripTags(s)))
            << "typed from the front, no scrambling: " << s;
    }
    // seen[30] is the text after 31 frames: one to start and 30 of 60 typed. Half of 9 characters
    // is 4.5, and the tolerance accepts 4 or 5.
    EXPECT_NEAR(static_cast<double>(StripTags(seen[30]).size()), 4.5, 1.0)
        << "about halfway through 9 characters";

    // Both tweens write alpha, one towards 0.25 and the other towards 1. Near compares alpha too,
    // so the check below fails if the fade has the last word.
    text.TweenFade(0.25f, 0.1f);
    text.TweenColor(Color(0, 1, 0, 1), 0.1f);
    Frames(10);
    EXPECT_TRUE(Near(label.GetColor(), Color(0, 1, 0, 1))) << "the later colour tween wins";
}

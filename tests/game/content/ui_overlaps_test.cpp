// The overlap list: which shown UI elements count, which pairs are left out, and that a pair is
// named once by its paths however long it lasts.
#include <gtest/gtest.h>

#include "content/common/UiOverlaps.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using engine::Vector2;

namespace {

// The tests place elements around the canvas centre, so an element at x with width w spans x - w/2
// to x + w/2.
class UiOverlapsTest : public uitest::UiFixture {
protected:
    // The watch collects pairs across calls, so the returned list also holds what earlier samples
    // found.
    const std::vector<std::string>& Sample() {
        watch.Sample(ui, 540, 960);
        return watch.Pairs();
    }
    // The size is that of the text's box, which may be much wider than the words drawn in it.
    engine::Text& MakeText(const std::string& name, engine::Component& parent, Vector2 position, Vector2 size,
                           const std::string& words) {
        auto& text = MakeRect(name, parent, {0.5f, 0.5f}, position, size).AddComponent<engine::Text>();
        text.SetText(words);
        text.fontSize = 60;
        return text;
    }

    engine::Canvas& canvas = MakeCanvas();
    content::UiOverlaps watch;
};

// The button spans x from -100 to 100 and the coins from 50 to 250, so they share 50 units. The
// expected pair puts the coins first although the button was made first.
TEST_F(UiOverlapsTest, TwoCrossingImagesAreOnePairNamedByPathOnceHoweverLongTheyLast) {
    auto& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {600, 600});
    MakeImage("Button", panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {200, 100});
    MakeImage("Coins", canvas, {0.5f, 0.5f}, {150, 0}, {200, 100});
    for (int i = 0; i < 3; ++i)
        Sample();
    EXPECT_EQ(watch.Pairs(), (std::vector<std::string>{"Canvas/Coins & Canvas/Panel/Button"}));
}

TEST_F(UiOverlapsTest, OnlyElementsThatDrawAndThatNeitherHoldsCount) {
    struct Case {
        const char* what;
        bool hidden, transparent, disabled, inside, child, edgeToEdge;
    };
    const Case cases[] = {
        {"two crossing images", false, false, false, false, false, false},
        {"an inactive one", true, false, false, false, false, false},
        {"a fully transparent one", false, true, false, false, false, false},
        {"a disabled graphic", false, false, true, false, false, false},
        {"one wholly inside the other", false, false, false, true, false, false},
        {"a child sticking out of its parent", false, false, false, false, true, false},
        {"two sharing an edge", false, false, false, false, false, true},
    };
    // Each row after the first sets a single flag, so a wrong count points to one rule.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new watch for each case, because a used one would still hold the pairs of the case
        // before.
        content::UiOverlaps fresh;
        auto& a = MakeImage("A", canvas, {0.5f, 0.5f}, {0, 0}, {200, 200});
        // A spans -100 to 100. B at 150 starts at 50 and crosses it, B at 200 starts at 100 and
        // only touches, and the smaller B at 0 lies within -50 to 50.
        const Vector2 at = c.inside ? Vector2{0, 0} : c.edgeToEdge ? Vector2{200, 0} : Vector2{150, 0};
        auto& b = MakeImage("B", c.child ? static_cast<engine::Component&>(a) : canvas, {0.5f, 0.5f}, at,
                            c.inside ? Vector2{100, 100} : Vector2{200, 200});
        if (c.hidden) b.GetGameObject().SetActive(false);
        if (c.transparent) b.SetColor(engine::Color(1, 1, 1, 0));
        if (c.disabled) b.SetEnabled(false);
        fresh.Sample(ui, 540, 960);
        const bool expected =
            !c.hidden && !c.transparent && !c.disabled && !c.inside && !c.child && !c.edgeToEdge;
        EXPECT_EQ(fresh.Pairs().size(), expected ? 1u : 0u);
        // The canvas is shared, so leftovers would overlap the next case's images. A child goes
        // with its parent, and destroying it again would use a dead object.
        engine::DestroyImmediate(a.GetGameObject());
        if (!c.child) engine::DestroyImmediate(b.GetGameObject());
    }
}

// The title's box reaches from -500 to 500 and the icon from 390 to 490, so measuring by boxes
// would report a pair.
TEST_F(UiOverlapsTest, ATextIsMeasuredByItsGlyphsAndItsShadowCopyIsPartOfIt) {
    // A wide box around a short word: the word is in the middle, clear of an icon at the box's end.
    MakeText("Title", canvas, {0, 0}, {1000, 120}, "GO");
    MakeText("TitleShadow", canvas, {4, -4}, {1000, 120}, "GO");
    MakeImage("Icon", canvas, {0.5f, 0.5f}, {440, 0}, {100, 100});
    EXPECT_TRUE(Sample().empty());
    // A word long enough to reach the icon crosses it (and its shadow does too).
    MakeText("Line", canvas, {0, 200}, {1000, 120}, "A LINE THAT RUNS ACROSS");
    MakeImage("Badge", canvas, {0.5f, 0.5f}, {300, 200}, {100, 100});
    // The whole list is compared, which also shows that the first title and icon still add
    // nothing.
    EXPECT_EQ(Sample(), (std::vector<std::string>{"Canvas/Badge & Canvas/Line"}));
}

} // namespace

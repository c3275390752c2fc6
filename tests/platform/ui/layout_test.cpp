// Canvas scaling, rectangle layout and hit testing, headless.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using uitest::UiFixture;

// Checks how the UI system turns canvas units into screen pixels and picks what a press hits. The
// tests build small canvases on the fixture's 540 x 960 screen, then query the UI system directly,
// without stepping a frame, so a change to a rectangle, flag or canvas must show in the very next
// query. Expected rectangles are in pixels with the origin at the bottom left, half the size given
// in canvas units. The fixture validates the UI tables after each test.
class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScalesFromThePortraitReferenceToTheScreen) {
    Canvas& canvas = MakeCanvas();
    // The width and height ratios to 1080 x 1920 are blended geometrically, not averaged: at 1080
    // x 960 they are 1 and 0.5, so match 0 gives 1, match 1 gives 0.5, and match 0.5 gives sqrt(1
    // * 0.5), about 0.707 rather than 0.75.
    struct Case {
        int w, h;
        float match, scale;
    } cases[] = {
        {1080, 1920, 0.5f, 1.0f}, {540, 960, 0.5f, 0.5f},  {540, 960, 0.0f, 0.5f},
        {1080, 960, 0.0f, 1.0f},  {1080, 960, 1.0f, 0.5f}, {1080, 960, 0.5f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.ScaleFactor(c.w, c.h), c.scale, 1e-5f)
            << c.w << "x" << c.h << " match " << c.match;
    }
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    // In screen space this same size gives 0.5, so 1 shows that the screen is ignored.
    EXPECT_EQ(canvas.ScaleFactor(540, 960), 1.0f);
}

TEST_F(LayoutTest, RectanglesLandInScreenPixelsByAnchorsPivotPositionAndParentScale) {
    Canvas& canvas = MakeCanvas();
    auto& topRight = MakeRect("TopRight", canvas, {1, 1}, {-100, -50}, {200, 100});
    auto& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    // The size is added to the span between the anchors, so it is negative until the next line
    // spreads them over the panel: 400 - 40 = 360 units, or 180 pixels.
    auto& stretched = MakeRect("Stretched", panel.GetTransform(), {0, 0}, {0, 0}, {-40, -40});
    RectOf(stretched).SetAnchorMax({1, 1}); // fills the panel minus 20 on each side
    auto& inner = MakeRect("Inner", panel.GetTransform(), {1, 0.5f}, {0, 0}, {100, 100});

    auto screenRect = [&](GameObject& go) {
        UiNode node;
        EXPECT_TRUE(ui.Locate(go, node)) << go.Name();
        return node.TargetBounds();
    };
    // The anchor is the corner (540, 960); the offset moves the centre by (-50, -25) pixels to
    // (490, 935), and the 100 x 50 pixel size reaches exactly to the screen's edges.
    EXPECT_EQ(screenRect(topRight), Rect::MinMaxRect(440, 910, 540, 960));
    EXPECT_EQ(screenRect(stretched), Rect::MinMaxRect(180, 390, 360, 570));
    EXPECT_EQ(screenRect(inner), Rect::MinMaxRect(345, 455, 395, 505));

    // Scaling the panel about its pivot (the screen centre) scales its children with it.
    panel.GetTransform().SetLocalScale({2, 2, 1});
    // The centre was 100 pixels right of the pivot at x 270 and is now 200, at x 470; the side
    // doubles from 50 to 100 pixels, giving 420 to 520.
    EXPECT_EQ(screenRect(inner), Rect::MinMaxRect(420, 430, 520, 530));
    // Inactive objects are not laid out.
    panel.SetActive(false);
    UiNode node;
    // Only the parent was switched off, so this covers inactivity inherited from an ancestor.
    EXPECT_FALSE(ui.Locate(inner, node));
}

TEST_F(LayoutTest, TheTopmostHitTargetWinsAndGraphicsWithTheFlagOffAreSeenThrough) {
    Canvas& back = MakeCanvas(0);
    Canvas& front = MakeCanvas(1);
    Image& touchpad = MakeImage("Touchpad", back, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    touchpad.SetColor(Color::Clear()); // invisible, still a target
    Image& button = MakeImage("Button", front, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image& label = MakeImage("Label", button, {0.5f, 0.5f}, {0, 0}, {100, 100});
    label.raycastTarget = false;
    Image& later = MakeImage("Later", back, {0.5f, 0.5f}, {300, 0}, {100, 100});

    EXPECT_EQ(ui.Raycast({270, 480}), &button) << "front canvas, and the label is not a target";
    EXPECT_EQ(ui.Raycast({10, 10}), &touchpad);
    // Its centre is 270 + 300 / 2 = 420, beyond the button's right edge at 320, so the contest is
    // between two images of the back canvas.
    EXPECT_EQ(ui.Raycast({420, 480}), &later) << "later siblings draw over earlier ones";
    // This disables the image alone; its child label stays active but is still no target, so the
    // press falls through to the back canvas.
    button.SetEnabled(false);
    EXPECT_EQ(ui.Raycast({270, 480}), &touchpad);
    touchpad.raycastTarget = false;
    EXPECT_EQ(ui.Raycast({10, 10}), nullptr);

    // World-space canvases take no screen presses.
    front.renderMode = CanvasRenderMode::WorldSpace;
    button.SetEnabled(true);
    // The touchpad's flag is still off and "Later" starts at x 395, so the re-enabled button is
    // the only candidate here, and its canvas's render mode alone rules it out.
    EXPECT_EQ(ui.Raycast({270, 480}), nullptr);
}

TEST_F(LayoutTest, NestedCanvasesLayOutWithTheirRootAndDisabledCanvasesDisappear) {
    Canvas& root = MakeCanvas();
    auto& panel = MakeRect("Panel", root, {0, 0}, {100, 100}, {200, 200});
    panel.AddComponent<Canvas>().sortingOrder = 5;
    MakeImage("Inside", panel.GetTransform(), {0.5f, 0.5f}, {0, 0}, {20, 20});
    ASSERT_EQ(ui.RootCanvases().size(), 1u);
    // The root, the panel and the image: a canvas object has a node of its own even without a
    // graphic.
    EXPECT_EQ(ui.Layout().size(), 3u);
    root.SetEnabled(false);
    ASSERT_EQ(ui.RootCanvases().size(), 1u) << "the nested one now stands alone";
    // Unlike disabling the canvas component, deactivating its object takes the whole hierarchy
    // below with it, the nested canvas included.
    root.GetGameObject().SetActive(false);
    EXPECT_TRUE(ui.RootCanvases().empty());
    EXPECT_TRUE(ui.Layout().empty());
}

// A layout of one space holds that space's root canvases alone, in draw order, each laid out as
// in the whole layout; a world canvas nested in a screen canvas is part of its root.
TEST_F(LayoutTest, ALayoutOfOneSpaceIsTheWholeLayoutsNodesOfThatSpace) {
    // The sorting orders differ from the order of creation, so the index-by-index comparison below
    // also checks the sorting.
    Canvas& hud = MakeCanvas(2);
    MakeImage("Button", hud, {1, 1}, {-60, -60}, {100, 100});
    Canvas& label = MakeCanvas(0);
    label.renderMode = CanvasRenderMode::WorldSpace;
    MakeImage("HitPoints", label, {0.5f, 0.5f}, {0, 0}, {2, 1});
    auto& nested = MakeRect("Nested", hud, {0, 0}, {50, 50}, {80, 80});
    nested.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    Canvas& back = MakeCanvas(1);
    MakeImage("Backdrop", back, {0.5f, 0.5f}, {0, 0}, {1080, 1920});

    const std::vector<UiNode> all = ui.Layout();
    for (const UiSystem::Space space : {UiSystem::Space::Screen, UiSystem::Space::World}) {
        const bool screen = space == UiSystem::Space::Screen;
        // These point into `all`, which is const and outlives them, so they stay valid through the
        // comparison.
        std::vector<const UiNode*> expected;
        for (const UiNode& node : all)
            if (node.screenSpace == screen) expected.push_back(&node);
        const std::vector<UiNode> part = ui.Layout(space);
        // Must stop the test on a mismatch, since the loop indexes both lists by the length of
        // one.
        ASSERT_EQ(part.size(), expected.size()) << (screen ? "screen" : "world");
        for (std::size_t i = 0; i < part.size(); ++i) {
            EXPECT_EQ(part[i].object, expected[i]->object);
            EXPECT_EQ(part[i].TargetBounds(), expected[i]->TargetBounds());
        }
        // Screen has the two canvases with orders 1 and 2; world has only the label's, as the
        // nested world canvas is not a root.
        EXPECT_EQ(ui.RootCanvases(space).size(), screen ? 2u : 1u);
    }
}

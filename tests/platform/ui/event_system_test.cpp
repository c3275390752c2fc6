// Press, release, click and drag routing from the frame's pointer events, headless.
#include <gtest/gtest.h>

#include "platform/input/Joystick.h"
#include "platform/ui/OnScreenJoystick.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using uitest::UiFixture;

namespace {

// Records every pointer notification it gets as "name:kind[:dx,dy]".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IDragHandler {
public:
    // Must be set before the first pointer event, since Add uses it without a null check.
    // EventSystemTest::Record does this.
    enginetest::Trace* trace = nullptr;
    void OnPointerDown(const PointerEventData&) override { Add("down"); }
    void OnPointerUp(const PointerEventData&) override { Add("up"); }
    void OnPointerClick(const PointerEventData&) override { Add("click"); }
    void OnDrag(const PointerEventData& e) override {
        // The cast drops fractions. The tests move by whole pixels, so the recorded text stays
        // exact.
        Add("drag:" + std::to_string(static_cast<int>(e.delta.x)) + "," +
            std::to_string(static_cast<int>(e.delta.y)));
    }

private:
    void Add(const std::string& what) { trace->Add(Name() + ":" + what); }
};

// Handles clicks only.
class ClickOnly : public Component, public IPointerClickHandler {
public:
    enginetest::Trace* trace = nullptr;
    void OnPointerClick(const PointerEventData& e) override {
        // pointerPress is the object that took the press, which can be a parent of the graphic
        // that was hit. A null one is written as "nothing".
        trace->Add(Name() + ":click from " + (e.pointerPress ? e.pointerPress->Name() : "nothing"));
    }
};

class EventSystemTest : public UiFixture {
protected:
    // Connects the new Recorder to the fixture's trace. Call it before sending pointer input to
    // the object.
    Recorder& Record(GameObject& go) {
        auto& r = go.AddComponent<Recorder>();
        r.trace = &trace;
        return r;
    }
    // Base class members are built first, so the input, UI and event systems exist by the time
    // this canvas is made.
    Canvas& canvas = MakeCanvas();
};

} // namespace

TEST_F(EventSystemTest, PressAndReleaseGoToThePressedObjectAndAClickWhenReleasedOverIt) {
    Image& left =
        MakeImage("Left", canvas, {0.5f, 0.5f}, {-200, 0}, {200, 200}); // 100 px square at (170, 480)
    // 200 units are 100 px, so this square is centred on (370, 480) and spans x 320 to 420.
    Image& right = MakeImage("Right", canvas, {0.5f, 0.5f}, {200, 0}, {200, 200});
    Record(left.GetGameObject());
    Record(right.GetGameObject());

    // Press and release are queued into the same frame, and both must still be handled in order.
    Tap({170, 480});
    EXPECT_EQ(trace.Joined(), "Left:down Left:up Left:click");
    trace.Clear();

    // Pressed on the left, released on the right: the left one gets both, nobody a click.
    input.QueuePointerDown({170, 480});
    Frames(1);
    input.QueuePointerMove({370, 480});
    // The release repeats the position of the move, so it adds no second drag.
    input.QueuePointerUp({370, 480});
    Frames(1);
    EXPECT_EQ(trace.Joined(), "Left:down Left:drag:200,0 Left:up");
    trace.Clear();

    Tap({270, 100}); // over nothing
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(EventSystemTest, DragsCarryTheMovementSinceThePreviousPointerEventInsideAndOutside) {
    Image& pad = MakeImage("Touchpad", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400}); // x 170..370 px
    pad.SetColor(Color::Clear());
    Record(pad.GetGameObject());
    input.QueuePointerDown({270, 480});
    input.QueuePointerMove({280, 480});
    input.QueuePointerMove({280, 480}); // no movement, no drag
    input.QueuePointerMove({275, 490});
    // The three moves of this frame give two drags with their own deltas. They are not merged into
    // a single 5,10.
    Frames(1);
    input.QueuePointerMove({500, 490}); // outside the pad, still its drag
    Frames(1);
    input.QueuePointerUp({500, 490});
    Frames(1);
    EXPECT_EQ(trace.Joined(),
              "Touchpad:down Touchpad:drag:10,0 Touchpad:drag:-5,10 Touchpad:drag:225,0 Touchpad:up");
    EXPECT_EQ(events.PressedObject(), nullptr);

    // Moves without a press drag nothing.
    trace.Clear();
    input.QueuePointerMove({300, 300});
    Frames(1);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(EventSystemTest, PressesPassThroughGraphicsWhoseHitTargetFlagIsOffAndBubbleToHandlers) {
    Image& back = MakeImage("Back", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    Record(back.GetGameObject());
    Image& button = MakeImage("Button", canvas, {0.5f, 0.5f}, {0, 0}, {300, 300});
    auto& click = button.GetGameObject().AddComponent<ClickOnly>();
    click.trace = &trace;
    // The icon is drawn over the button and takes the hit, so the search for a handler has to
    // climb from it to its parent.
    Image& icon = MakeImage("Icon", button, {0.5f, 0.5f}, {0, 0}, {100, 100}); // a graphic without handlers
    (void)icon;
    Image& cover = MakeImage("Cover", canvas, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    cover.raycastTarget = false; // drawn on top, never pressed

    // The search climbs through parents and does not go on to what lies behind, so Back hears
    // nothing although it covers this point.
    Tap({270, 480});
    EXPECT_EQ(trace.Joined(), "Button:click from Button") << "the icon's parent handles its clicks";
    trace.Clear();
    // The button spans x 195 to 345 px, so this point lies outside it and reaches Back.
    Tap({30, 30});
    EXPECT_EQ(trace.Joined(), "Back:down Back:up Back:click");
    trace.Clear();

    cover.raycastTarget = true;
    Tap({270, 480});
    EXPECT_TRUE(trace.lines.empty()) << "now the cover takes the press and handles nothing";
}

TEST_F(EventSystemTest, AnObjectDestroyedOrDisabledDuringAPressGetsNothingMore) {
    Image& a = MakeImage("A", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
    Recorder& recorder = Record(a.GetGameObject());
    input.QueuePointerDown({270, 480});
    Frames(1);
    // The press is already under way, so the enabled state has to count when the drag and the
    // release are delivered, not just at the press.
    recorder.SetEnabled(false);
    input.QueuePointerMove({280, 480});
    input.QueuePointerUp({280, 480});
    Frames(1);
    EXPECT_EQ(trace.Joined(), "A:down");

    recorder.SetEnabled(true);
    trace.Clear();
    input.QueuePointerDown({270, 480});
    Frames(1);
    // A frame passes before the release is queued, so by then the pressed object is gone. The
    // event system must not call into what it remembered from the press.
    Destroy(a.GetGameObject());
    Frames(1);
    input.QueuePointerUp({270, 480});
    Frames(1);
    EXPECT_EQ(trace.Joined(), "A:down");
}

TEST_F(EventSystemTest, OnScreenJoystickTurnsDragsInsideItsRectangleIntoAStickValue) {
    Image& area =
        MakeImage("Joystick", canvas, {0, 0}, {200, 200}, {200, 200}); // 100 px square, centre (100, 100)
    auto& stick = area.GetGameObject().AddComponent<OnScreenJoystick>();
    // Nothing here adds a Joystick, so OnScreenJoystick has to bring its own. The ASSERT ends the
    // test before a null pointer is used.
    auto* value = area.GetGameObject().GetComponent<Joystick>();
    ASSERT_NE(value, nullptr);
    auto& knob = MakeRect("Knob", area, {0.5f, 0.5f}, {0, 0}, {40, 40});
    stick.handle = &RectOf(knob);

    // The radius is 50 px, so 25 px to the right read as 25 / 50 = 0.5. In canvas units the radius
    // is 100, which puts the knob at 50.
    input.QueuePointerDown({125, 100}); // half a radius right
    Frames(1);
    EXPECT_NEAR(value->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(value->Vertical(), 0.0f, 1e-5f);
    EXPECT_NEAR(RectOf(knob).AnchoredPosition().x, 50.0f, 1e-4f) << "half a radius, in canvas units";
    // 300 px up are six radii. The length is cut to 1 and the direction is kept.
    input.QueuePointerMove({100, 400}); // far above: clamped to the circle
    Frames(1);
    EXPECT_NEAR(value->Vertical(), 1.0f, 1e-5f);
    EXPECT_NEAR(value->Value().Magnitude(), 1.0f, 1e-5f);
    input.QueuePointerUp({100, 400});
    Frames(1);
    EXPECT_EQ(value->Value(), Vector2::Zero());
    EXPECT_EQ(RectOf(knob).AnchoredPosition(), Vector2::Zero());

    input.QueuePointerDown({300, 300}); // outside: not its press
    // This point is inside the rectangle and would read 10 / 50 = 0.2 if the joystick took over a
    // press that began elsewhere.
    input.QueuePointerMove({110, 100});
    Frames(1);
    EXPECT_EQ(value->Value(), Vector2::Zero());
}

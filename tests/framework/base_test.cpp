// Base: transform accessors, UI-rectangle and visual rules, tween helpers, the sequence registry
// and delayed actions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/Base.h"
#include "framework/NotImplementedError.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/framework/FrameworkTest.h"

using namespace engine;
using frameworktest::FrameworkTest;
using Torvane::NotImplementedError;
using Torvane::Core::Base;

namespace {

// Makes the sequence registry reachable from the tests, which check its size and contents
// directly.
struct Probe : Base {
    using Base::sequences;
};

// Reads its y Euler angle through an override, to show RotateX reads the others virtually.
struct TiltedProbe : Base {
    // A constant that no transform in the test is set to, so a result of 77 can only have come
    // through this override.
    float GetRotationY() const override { return 77; }
};

// On a UI rectangle this setter throws, which makes every Update of the component fail.
struct RectZInUpdate : Base {
    void Update() override { SetPositionZ(1); }
};

// The flag chooses between a plain object and one with a UI rectangle. The probe is added the same
// way to both.
Probe& Make(const char* name, bool rect = false) {
    return (rect ? GameObject::CreateUI(name) : GameObject::Create(name)).AddComponent<Probe>();
}

} // namespace

TEST_F(FrameworkTest, SequencesOnTheUILayerRunInRealTimeOthersInGameTime) {
    // At half speed the two clocks drift apart, so the finishing frames tell which one each
    // sequence follows.
    Time::SetTimeScale(0.5f);
    Probe& ui = Make("ui");
    ui.GetGameObject().SetLayer(LayerMask::NameToLayer("UI"));
    Probe& world = Make("world");
    ui.Sequence({ui.MoveX(10, 1.0f)}).OnComplete(Mark("ui"));
    world.Sequence({world.MoveX(10, 1.0f)}).OnComplete(Mark("world"));
    Frames(130);
    // A sequence takes one frame to start. One second is then 60 frames in real time, ending at
    // 61, and 120 frames at half speed, ending at 121.
    EXPECT_EQ(trace.Joined(), "ui@61 world@121");
    EXPECT_FALSE(ui.IsAnySequenceRunning()) << "a completed sequence leaves the registry";
    EXPECT_EQ(world.GetPositionX(), 10);
}

TEST_F(FrameworkTest, SequencePlaysItsTweensOneAfterTheOtherWithDelayAndOnFinishAsSteps) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(3, 0.25f), p.Delay(0.25f), p.OnFinish(Mark("finish")), p.ScaleY(2, 0.25f)})
        .OnComplete(Mark("done"));
    // One frame to start and 15 frames for the quarter-second move, which puts the check exactly
    // at the end of the first step.
    Frames(1 + 15);
    EXPECT_EQ(p.GetPositionX(), 3);
    EXPECT_EQ(p.GetScaleY(), 1) << "the scale waits for the move and the delay";
    Frames(30);
    // The move and the delay take 15 frames each, so the callback falls on frame 1 + 30 = 31. The
    // scale takes another 15 and completes at 46.
    EXPECT_EQ(trace.Joined(), "finish@31 done@46");
    EXPECT_EQ(p.GetScaleY(), 2);
}

TEST_F(FrameworkTest, ASequenceLoopingForEverStaysRegisteredUntilKilledById) {
    Probe& p = Make("p");
    p.Sequence({p.ScaleX(2, 0.2f)}).SetLoops(-1, LoopType::Yoyo).SetId("c");
    // More than three seconds for a loop of 0.2 seconds: it has turned many times and must still
    // be registered.
    Frames(200);
    EXPECT_TRUE(p.ContainsSequence("c"));
    EXPECT_FALSE(p.ContainsSequence("C")) << "identifiers match exactly";
    p.KillSequence("c", false);
    EXPECT_FALSE(p.IsAnySequenceRunning());
    // Killing must also end the tween in the engine, not just drop it from the registry.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Two sequences share an identifier with an untagged one between them, so removing matches while
// walking the registry must neither skip the second nor take the neighbour.
TEST_F(FrameworkTest, KillSequenceKillsEveryMatchWithoutCompletingAndLeavesTheRest) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(5, 1)}).SetId("c").OnComplete(Mark("c1"));
    Tween untagged = p.Sequence({p.ScaleX(2, 1)}).OnComplete(Mark("untagged"));
    p.Sequence({p.MoveY(5, 1)}).SetId("c").OnComplete(Mark("c2"));
    Frames(30);
    p.KillSequence("c", false);
    EXPECT_TRUE(trace.lines.empty());
    ASSERT_EQ(p.sequences.size(), 1u);
    EXPECT_EQ(p.sequences[0], untagged);
    // The first of the 30 frames only starts the tween, so 29 of 60 steps have passed: 29 / 60 × 5
    // is about 2.42.
    EXPECT_NEAR(p.GetPositionX(), 29.0f / 60 * 5, 1e-3) << "killed where it stood";
    p.PauseSequence("c"); // nothing carries it any more
    EXPECT_TRUE(untagged.IsPlaying());
}

TEST_F(FrameworkTest, KillSequencesWithCompleteEndsEachLastFirstBeforeEmptyingTheRegistry) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(5, 1)}).OnComplete([&] {
        // The callback records the position it sees, which shows that the end value is applied
        // before the completion runs.
        trace.Add("first x=" + std::to_string(int(p.GetPositionX())));
    });
    p.Sequence({p.ScaleZ(3, 1)}).OnComplete([&] {
        trace.Add("second z=" + std::to_string(int(p.GetScaleZ())));
        // A completion that starts a looping sequence: it must not escape the registry.
        p.Sequence({p.MoveY(1, 0.5f)}).SetLoops(-1, LoopType::Yoyo);
    });
    Frames(10);
    // The completion of the second sequence registers a new endless loop while the kill is in
    // progress. The registry is emptied after all completions, so that loop is killed too.
    p.KillSequences(true);
    EXPECT_EQ(trace.Joined(), "second z=3 first x=5");
    EXPECT_FALSE(p.IsAnySequenceRunning());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// Deactivation drops the sequences for good. Activating again neither resumes nor completes them.
TEST_F(FrameworkTest, DeactivatingMidSequenceLeavesValuesWhereTheyWereAndDoesNotRestart) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(10, 1)}).OnComplete(Mark("complete"));
    Frames(1 + 30);
    p.Deactivate();
    EXPECT_FALSE(p.IsAnySequenceRunning());
    Frames(30);
    p.Activate();
    // Another 60 frames would be enough to finish the move, so a position still at 5, half of 10,
    // shows that nothing restarted.
    Frames(60);
    EXPECT_NEAR(p.GetPositionX(), 5, 1e-3);
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(FrameworkTest, DelayActionCountsFramesTheWayItsCountdownSays) {
    Probe& p = Make("p");
    Frames(1);
    int fired = 0;
    // The last argument chooses the clock: false counts game time, true counts real time.
    p.DelayAction(
        -1, [&] { ++fired; }, false);
    EXPECT_EQ(fired, 1) << "a negative delay runs before DelayAction returns";
    p.DelayAction(
        0, [&] { ++fired; }, false);
    EXPECT_EQ(fired, 1) << "a zero delay waits for the next frame";
    Frames(1);
    EXPECT_EQ(fired, 2);

    RoutineHandle stopped = p.DelayAction(
        0.05f, [&] { ++fired; }, false);
    // Stopped before any frame has passed, so the action must be cancelled although its countdown
    // never began to run.
    p.StopRoutine(stopped);
    Time::SetTimeScale(0);
    int game = 0, real = 0;
    p.DelayAction(
        0.1f, [&] { ++game; }, false);
    p.DelayAction(
        0.1f, [&] { ++real; }, true);
    // Thirty frames are half a second of real time, well past the 0.1 second delay, while game
    // time stands still at scale zero.
    Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(fired, 2) << "a stopped delay never runs its action";
}

TEST_F(FrameworkTest, OnAUIRectanglePositionIsTheAnchoredPosition) {
    Probe& ui = Make("ui", true);
    // The cast holds because this probe was made with a UI rectangle as its transform.
    auto& rect = static_cast<RectTransform&>(ui.GetTransform());
    rect.SetAnchoredPosition({1, 2});
    EXPECT_EQ(ui.GetPosition(), Vector3(1, 2, 0));
    // A rectangle's position has two axes: the 7 is dropped without an error, and reads give z as
    // 0. Only the calls that name z alone fail.
    ui.SetPosition({5, 6, 7});
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(5, 6));
    ui.SetLocalPositionY(8);
    EXPECT_EQ(ui.GetLocalPosition(), Vector3(5, 8, 0));
    ui.Sequence({ui.Move({-3, 4, 9}, 0.25f)});
    Frames(1 + 15);
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-3, 4));

    // Covers every way to z alone: reading, writing and tweening, each in its world and local
    // form.
    const std::function<void()> zCalls[] = {
        [&] { (void)ui.GetPositionZ(); }, [&] { (void)ui.GetLocalPositionZ(); },
        [&] { ui.SetPositionZ(1); },      [&] { ui.SetLocalPositionZ(1); },
        [&] { (void)ui.MoveZ(1, 1); },    [&] { (void)ui.MoveLocalZ(1, 1); },
    };
    for (const auto& call : zCalls) {
        try {
            call();
            ADD_FAILURE() << "no failure";
        } catch (const NotImplementedError& e) {
            // The text is compared exactly, spelling included, so correcting a word in the message
            // breaks this test.
            EXPECT_STREQ(e.what(), "RectTransfrom does not have anchoredPosition.z");
        }
    }
    EXPECT_EQ(rect.AnchoredPosition(), Vector2(-3, 4));
    EXPECT_EQ(rect.LocalPosition().z, 0) << "nothing changed";
    // The tween calls must fail before they create anything, or a stray tween would stay in the
    // engine.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(FrameworkTest, AFailureInAFrameCallbackIsLoggedAndTheFrameGoesOn) {
    GameObject::CreateUI("ui").AddComponent<RectZInUpdate>();
    Frames(2);
    // Two frames give two entries: the exception neither stops the loop nor switches off the
    // component that threw it.
    EXPECT_EQ(log.Count("RectTransfrom does not have anchoredPosition.z", LogLevel::Exception), 2u);
}

TEST_F(FrameworkTest, OnOtherTransformsTheAccessorsReadAndWriteWorldLocalRotationAndScale) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    Probe& p = GameObject::Create("child", parent.GetTransform()).AddComponent<Probe>();
    p.SetPositionX(4);
    // The parent stands at x = 10, so world 4 is local 4 - 10 = -6. The next check goes the other
    // way: local 1 is world 11.
    EXPECT_EQ(p.GetLocalPositionX(), -6);
    p.SetLocalPosition({1, 2, 3});
    EXPECT_EQ(p.GetPosition(), Vector3(11, 2, 3));
    p.SetPositionZ(-1);
    EXPECT_EQ(p.GetLocalPositionZ(), -1);
    p.SetRotationY(90);
    EXPECT_NEAR(p.GetRotationY(), 90, 1e-3);
    p.SetLocalRotationX(30);
    EXPECT_NEAR(p.GetLocalEulerRotation().x, 30, 1e-3);
    EXPECT_NEAR(p.GetLocalRotationY(), 90, 1e-3) << "a per-axis setter keeps the other angles";
    // A single number sets all three axes, and the per-axis call then changes y alone, giving 2,
    // 3, 2.
    p.SetScale(2);
    p.SetScaleY(3);
    EXPECT_EQ(p.GetScale(), Vector3(2, 3, 2));
    p.SetScale(1, 2, 3);
    EXPECT_EQ(p.GetScaleZ(), 3);
    p.Unparent();
    EXPECT_EQ(p.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Approximately(p.GetPosition(), {11, 2, -1})) << "world placement kept";
}

// The order of kinds decides, not the order of adding: the text is added before the image, and the
// image still wins.
TEST_F(FrameworkTest, TheVisualIsTheFirstOfImageTextRichText) {
    GameObject& both = GameObject::CreateUI("both");
    Text& text = both.AddComponent<Text>();
    Image& image = both.AddComponent<Image>();
    Probe& p = both.AddComponent<Probe>();
    p.SetFade(0.5f);
    EXPECT_EQ(image.GetColor().a, 0.5f);
    p.Sequence({p.Fade(0, 0.25f)});
    Frames(1 + 15);
    EXPECT_EQ(image.GetColor().a, 0);
    EXPECT_EQ(text.GetColor().a, 1) << "the text is not the visual while an image is there";

    Probe& rich = GameObject::CreateUI("rich").AddComponent<Probe>();
    // The label is added after the probe and is still found, so the visual must not be fixed when
    // the component is created.
    RichText& label = rich.GetGameObject().AddComponent<RichText>();
    rich.SetColor(Color::Red());
    EXPECT_EQ(label.GetColor(), Color::Red());
    EXPECT_EQ(rich.GetColor(), Color::Red());

    // An object without any of the three kinds has no visual. Every colour and fade call on it
    // throws instead of doing nothing.
    Probe& bare = Make("bare");
    const std::function<void()> colourCalls[] = {
        [&] { (void)bare.Fade(0, 1); }, [&] { (void)bare.Color(Color::Red(), 1); },
        [&] { (void)bare.GetFade(); },  [&] { bare.SetFade(0); },
        [&] { (void)bare.GetColor(); }, [&] { bare.SetColor(Color::Red()); },
    };
    for (const auto& call : colourCalls)
        EXPECT_THROW(call(), NotImplementedError);
}

TEST_F(FrameworkTest, RotateXKeepsTheOtherAnglesReadWhenTheTweenIsBuilt) {
    Probe& p = Make("p");
    p.SetRotation(Vector3(10, 30, 0));
    // The tween takes y = 30 and z = 0 at this moment as part of its target, so the later change
    // of y to 60 does not reach its end value.
    Tween t = p.RotateX(90, 0.25f);
    p.SetRotation(Vector3(10, 60, 0)); // changed after building
    p.Sequence({t});
    Frames(1 + 15);
    EXPECT_TRUE(Approximately(p.GetRotation(), Quaternion::Euler(90, 30, 0), 1e-4f));

    TiltedProbe& tilted = GameObject::Create("tilted").AddComponent<TiltedProbe>();
    // The first step turns y to 20, but the x tween took its y from the override when it was
    // built, so the sequence ends at 77.
    tilted.Sequence({tilted.RotateLocalY(20, 0.25f), tilted.RotateX(0, 0.25f)});
    Frames(1 + 30);
    EXPECT_TRUE(Approximately(tilted.GetRotation(), Quaternion::Euler(0, 77, 0), 1e-4f))
        << "read through the override";
}

// Unknown identifiers and an empty registry are valid input: the calls return quietly and leave
// nothing in the log.
TEST_F(FrameworkTest, RegistryOperationsOnNothingDoNothing) {
    Probe& p = Make("p");
    p.PauseSequence("x");
    p.ResumeSequences();
    p.KillSequence("x", true);
    p.KillSequences(true);
    EXPECT_FALSE(p.ContainsSequence("x"));
    EXPECT_FALSE(p.ContainsSequence(""));
    EXPECT_FALSE(p.IsAnySequenceRunning());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(FrameworkTest, PauseAndResumeSequencesActOnTheWholeRegistry) {
    Probe& p = Make("p");
    p.Sequence({p.MoveX(1, 1)});
    p.Sequence({p.MoveY(1, 1)}).SetId("y");
    // One frame to start and 15 of 60 steps bring both moves to 0.25 before the pause.
    Frames(1 + 15);
    p.PauseSequences();
    Frames(15);
    // Only the tagged sequence goes on, reaching 0.5 in the next 15 frames while x stays at 0.25.
    p.ResumeSequence("y");
    Frames(15);
    EXPECT_NEAR(p.GetPositionX(), 0.25f, 1e-3);
    EXPECT_NEAR(p.GetPositionY(), 0.5f, 1e-3);
    p.ResumeSequences();
    Frames(15);
    // The move goes on from where it was paused: 0.25 plus 15 more steps is 0.5, with no jump for
    // the time spent waiting.
    EXPECT_NEAR(p.GetPositionX(), 0.5f, 1e-3);
}

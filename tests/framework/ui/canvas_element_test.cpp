// CanvasElement and CanvasManager: show and hide timing in real time, cancellation, the hook
// table, preparation of every element below the manager, and the loops of a hidden screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Events.h"
#include "framework/ui/CanvasElement.h"
#include "framework/ui/CanvasManager.h"
#include "platform/core/Template.h"
#include "tests/framework/ui/UiTest.h"

using namespace engine;
using frameworktest::UiTest;
using Torvane::Events;
using Torvane::Core::Base;
using Torvane::UI::CanvasElement;
using Torvane::UI::CanvasManager;

namespace {

// Records each hook with the real time it ran at, and subscribes Show to GameStart.
struct Probe : CanvasElement {
    // Grows in step with at: Note appends to both, so at[i] is the real time of hooks[i]. The
    // timing tests rely on this, reading at[1] as the moment of the second hook.
    std::vector<std::string> hooks;
    std::vector<double> at;
    // Counts calls, not a state, so an element that is prepared twice shows up as 2 where the
    // manager test expects exactly 1.
    int subscribed = 0;
    int unsubscribed = 0;
    Base* pulse = nullptr; // a part whose loop starts on every show

    // Adds the pair of this object and Show to GameStart. Unsubscribe has to name the same pair,
    // because the manager tests end by expecting GameStart.subscribers to be empty.
    void Subscribe() override {
        ++subscribed;
        Events::GameStart += {this, &CanvasElement::Show};
    }
    void Unsubscribe() override {
        ++unsubscribed;
        Events::GameStart -= {this, &CanvasElement::Show};
    }
    // Reads the unscaled clock because the fixture runs the game at half speed; game time would
    // make every measured delay look half as long.
    void Note(const char* hook) {
        hooks.emplace_back(hook);
        at.push_back(Time::UnscaledTime());
    }
    // The hook is noted before the loop starts. With -1 loops the sequence has no end of its own,
    // so if it is dead after a hide, the hide killed it.
    void OnStartShowing() override {
        Note("StartShowing");
        if (pulse) pulse->Sequence({pulse->ScaleX(2, 0.3f)}).SetLoops(-1, LoopType::Yoyo);
    }
    void OnFinishShowing() override { Note("FinishShowing"); }
    void OnStartHiding() override { Note("StartHiding"); }
    void OnFinishHiding() override { Note("FinishHiding"); }
    // Joins the hooks with single spaces, in the order they ran. The result is empty when no hook
    // ran, which the tests compare with "" to prove silence.
    [[nodiscard]] std::string Joined() const {
        std::string out;
        for (const auto& h : hooks)
            out += (out.empty() ? "" : " ") + h;
        return out;
    }
};

// Makes the inherited sequences list public, so a test can count a part's running sequences and
// copy one.
struct Part : Base {
    using Base::sequences;
};

class CanvasElementTest : public UiTest {
protected:
    CanvasElementTest() { Time::SetTimeScale(0.5f); } // delays must still count real time

    // The probe is added while the object is still active and the object is then switched off
    // directly, not through Hide. The element is therefore hidden with an empty hook list, and
    // what a test reads later comes from its own calls.
    Probe& MakeHidden(float showTime, float hideTime) {
        GameObject& go = Rect("Screen");
        Probe& probe = go.AddComponent<Probe>();
        probe.showTime = showTime;
        probe.hideTime = hideTime;
        go.SetActive(false);
        return probe;
    }
    /// Runs frames until `t` seconds of real time have passed since `from`.
    void RunUntil(double from, double t) {
        // The 1e-6 allowance keeps rounding in the summed frame times from costing one frame more.
        // The limit of 1000 frames ends the run if the time is never reached.
        driver.RunUntil([&] { return Time::UnscaledTime() >= from + t - 1e-6; }, 1000);
    }
};

} // namespace

TEST_F(CanvasElementTest, ShowRunsTheStartHookAtOnceAndTheFinishHookAfterShowTimeOfRealTime) {
    Probe& p = MakeHidden(0.5f, 0.3f);
    Frames(1);
    const double shown = Time::UnscaledTime();
    p.Show();
    EXPECT_TRUE(p.GetGameObject().ActiveSelf());
    EXPECT_EQ(p.Joined(), "StartShowing");
    // 0.45 and 0.55 enclose the show time of 0.5 s. A delay counted in game time would need a full
    // second at half speed, so FinishShowing would still be absent at 0.55.
    RunUntil(shown, 0.45);
    EXPECT_EQ(p.Joined(), "StartShowing") << "not yet at 0.45 s";
    RunUntil(shown, 0.55);
    ASSERT_EQ(p.Joined(), "StartShowing FinishShowing");
    EXPECT_NEAR(p.at[1] - shown, 0.5, 0.04) << "real time, although the game runs at half speed";
    // Proves that the half speed was really in force; without it the real-time check above would
    // pass for a scaled delay too.
    EXPECT_NEAR(Time::GameTime(), 0.5 * Time::UnscaledTime(), 1e-3);
}

TEST_F(CanvasElementTest, HideDuringShowingCancelsTheFinishAndDeactivatesAfterHideTime) {
    Probe& p = MakeHidden(0.5f, 0.3f);
    Frames(1);
    p.Show();
    // Stops 0.2 s after StartShowing, inside the 0.5 s show time, so FinishShowing is still
    // pending when Hide is called.
    RunUntil(p.at[0], 0.2);
    const double hidden = Time::UnscaledTime();
    p.Hide();
    EXPECT_EQ(p.Joined(), "StartShowing StartHiding");
    EXPECT_TRUE(p.GetGameObject().ActiveSelf()) << "still visible while it hides";
    // One second after the hide is 1.2 s after the show, well past the 0.5 s at which a
    // FinishShowing left pending would have run.
    RunUntil(hidden, 1.0);
    EXPECT_EQ(p.Joined(), "StartShowing StartHiding FinishHiding")
        << "FinishShowing never runs for that show";
    EXPECT_NEAR(p.at[2] - hidden, 0.3, 0.04);
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
}

TEST_F(CanvasElementTest, ShowDuringHidingCancelsTheDeactivation) {
    Probe& p = MakeHidden(0.2f, 0.5f);
    Frames(1);
    p.InstantShow();
    p.Hide();
    // Six frames are about 0.1 s of the 0.5 s hide time, so the deactivation is still pending when
    // Show comes.
    Frames(6);
    p.Show();
    // A second is enough for the new 0.2 s show to finish and for the old hide to have come due.
    // Had it survived, FinishHiding would be in the list and the object inactive.
    Frames(60);
    EXPECT_EQ(p.Joined(), "StartShowing FinishShowing StartHiding StartShowing FinishShowing");
    EXPECT_TRUE(p.GetGameObject().ActiveSelf());
}

TEST_F(CanvasElementTest, InstantOperationsRunTheirHooksAtOnceAndHidingAHiddenElementRunsNone) {
    // Both delays are 5 s, far longer than the calls below take, so a hook recorded before the
    // Frames call cannot have come from a timer.
    Probe& p = MakeHidden(5, 5);
    p.Hide();
    p.InstantHide();
    EXPECT_EQ(p.Joined(), "") << "hidden: no hook";
    p.InstantShow();
    EXPECT_EQ(p.Joined(), "StartShowing FinishShowing");
    p.InstantHide();
    EXPECT_EQ(p.Joined(), "StartShowing FinishShowing StartHiding FinishHiding");
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    // 400 frames are more than 6 s, longer than either 5 s delay, so a timer left behind would
    // have added a fifth hook by now.
    Frames(400);
    EXPECT_EQ(p.hooks.size(), 4u) << "no pending hook survives the instant operations";
}

TEST_F(CanvasElementTest, ALoopingPartIsDeadAfterTheScreenHidesAndAShowStartsOnlyItsOwn) {
    Probe& p = MakeHidden(0, 0.1f);
    Part& part = Rect("Pulse", &p.GetTransform()).AddComponent<Part>();
    p.pulse = &part;
    p.Show();
    Frames(30);
    ASSERT_EQ(part.sequences.size(), 1u);
    // Copied out before the hide, because the part's list is empty afterwards and the old loop
    // could no longer be asked whether it is active.
    const Tween loop = part.sequences[0];
    p.Hide();
    Frames(30);
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    EXPECT_FALSE(loop.IsActive()) << "the loop died with the hide";
    EXPECT_TRUE(part.sequences.empty());
    const float frozen = part.GetScaleX();
    p.Show();
    // No frame runs between Show and this check, so the new loop has not moved the scale yet.
    // Equality shows that the show neither resets the scale nor lets the old loop go on.
    EXPECT_EQ(part.GetScaleX(), frozen) << "nothing restarts the old loop";
    EXPECT_EQ(part.sequences.size(), 1u) << "only what OnStartShowing starts";
}

TEST_F(CanvasElementTest, ManagerLeavesEveryElementBelowItHiddenAndSubscribedAndUnhooksThemWhenDestroyed) {
    // A manager above an active screen, an inactive one, and one nested inside a plain panel.
    GameObject& root = Rect("Screens");
    Probe& active = Rect("Active", &root.GetTransform()).AddComponent<Probe>();
    GameObject& inactiveObject = Rect("Inactive", &root.GetTransform());
    Probe& inactive = inactiveObject.AddComponent<Probe>();
    inactiveObject.SetActive(false);
    GameObject& panel = Rect("Panel", &root.GetTransform());
    Probe& nested = Rect("Nested", &panel.GetTransform()).AddComponent<Probe>();
    // Makes Nested inactive through its parent while its own flag stays on. The manager has to
    // find it through an inactive object that is not itself an element.
    panel.SetActive(false);

    // Added last, to an active root, so the three screens already exist and it collects them at
    // once. The list order checked below follows the order of the hierarchy.
    auto& manager = root.AddComponent<CanvasManager>();
    ASSERT_EQ(manager.canvasElements.size(), 3u);
    EXPECT_EQ(manager.canvasElements[0].Get(), &active);
    EXPECT_EQ(manager.canvasElements[1].Get(), &inactive);
    EXPECT_EQ(manager.canvasElements[2].Get(), &nested);
    for (Probe* p : {&active, &inactive, &nested}) {
        // Looks at the object's own flag: Nested would count as inactive in the hierarchy anyway,
        // because its panel is off.
        EXPECT_FALSE(p->GetGameObject().ActiveSelf()) << p->Name();
        EXPECT_EQ(p->subscribed, 1) << p->Name();
        EXPECT_EQ(p->Joined(), "") << "preparing runs no show or hide hook";
    }
    EXPECT_EQ(Events::GameStart.subscribers.size(), 3u);

    Events::GameStart.Call();
    EXPECT_TRUE(active.GetGameObject().ActiveSelf()) << "the subscription is live";
    // Drops earlier messages, so the error count below covers the destruction alone.
    log.Clear();
    DestroyImmediate(root);
    EXPECT_TRUE(Events::GameStart.subscribers.empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u) << "no element died subscribed";
}

TEST_F(CanvasElementTest, ScreensBuiltWithTheirManagerInOneBuildAreCreatedPreparedAndUnhookedAtTheEnd) {
    // In a build every object wakes once the whole hierarchy exists, parents first: the
    // manager is created before the screens below it.
    const engine::Template screens("Screens", [](GameObject& root) {
        for (const char* name : {"First", "Second"}) {
            GameObject& go = GameObject::Create(name, root.GetTransform());
            go.AddComponent<Probe>();
        }
        // Sits on the root, so it wakes before First and Second although it is added after them.
        // Unlike in the test above, it meets elements that have not been created yet and has to
        // see to that before it hides them.
        root.AddComponent<CanvasManager>();
    });
    GameObject& root = screens.Instantiate(&*canvas);
    auto& manager = *root.GetComponent<CanvasManager>();
    ASSERT_EQ(manager.canvasElements.size(), 2u);
    for (const auto& element : manager.canvasElements) {
        // No frame has run since Instantiate, so being awake and inactive at once shows that
        // creation and hiding both happened inside the build.
        EXPECT_TRUE(element->HasAwoken()) << element->Name() << " was created before it subscribed";
        EXPECT_FALSE(element->GetGameObject().ActiveSelf());
    }
    EXPECT_EQ(Events::GameStart.subscribers.size(), 2u);
    log.Clear();
    DestroyImmediate(root);
    EXPECT_TRUE(Events::GameStart.subscribers.empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u) << "no element died subscribed";
}

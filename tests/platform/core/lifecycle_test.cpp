// Lifecycle order, activation and per-frame callbacks.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Trace;

namespace {

// Adds "tag.Callback" to the shared trace for each lifecycle call, so a test can compare the whole
// order as one string. The tag tells several recorders apart, and `updates` survives a cleared
// trace.
struct Recorder : Component {
    Trace* trace = nullptr;
    std::string tag = "r";
    int updates = 0;
    explicit Recorder(Trace& t, std::string name = "r")
        : trace(&t)
        , tag(std::move(name)) {}
    void Awake() override { trace->Add(tag + ".Awake"); }
    void OnEnable() override { trace->Add(tag + ".OnEnable"); }
    void Start() override { trace->Add(tag + ".Start"); }
    void FixedUpdate() override { trace->Add(tag + ".Fixed"); }
    void Update() override {
        ++updates;
        trace->Add(tag + ".Update");
    }
    void LateUpdate() override { trace->Add(tag + ".Late"); }
    void OnDisable() override { trace->Add(tag + ".OnDisable"); }
    void OnDestroy() override { trace->Add(tag + ".OnDestroy"); }
};

// Reads a field in Awake, to show that recipes set fields before creation steps run.
struct FieldReader : Component {
    int value = 0;
    // -1 stands for "Awake has not run", which keeps it distinct from reading the default 0.
    int seenInAwake = -1;
    bool childSeen = false;
    void Awake() override {
        seenInAwake = value;
        childSeen = GetTransform().ChildCount() == 1;
    }
};

// Throws on each Update, to show that one failing component does not stop the frame.
struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom in Update"); }
};

} // namespace

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, AddComponentRunsAwakeAndEnableAtOnceAndStartBeforeTheNextUpdates) {
    Trace& t = trace;
    GameObject& go = GameObject::Create("a");
    go.AddComponent<Recorder>(t);
    // The object is active, so both callbacks have run by the time AddComponent returns; Start is
    // still pending.
    EXPECT_EQ(t.Joined(), "r.Awake r.OnEnable");
    t.Clear();
    runtime.Clock().fixedDeltaTime = 1.0f / 60; // one physics step per frame
    Frames(1);
    // Start comes ahead of even the first physics step, and in the second frame it is gone.
    EXPECT_EQ(t.Joined(), "r.Start r.Fixed r.Update r.Late");
    t.Clear();
    Frames(1);
    EXPECT_EQ(t.Joined(), "r.Fixed r.Update r.Late");
}

TEST_F(Lifecycle, PhysicsStepsFollowAccumulatedGameTime) {
    Trace& t = trace;
    GameObject::Create("a").AddComponent<Recorder>(t);
    runtime.Clock().fixedDeltaTime = 0.02f;
    Frames(60); // one second at 60 fps: 50 steps of 0.02
    int fixed = 0;
    // Each comparison yields 0 or 1, so the sum counts the matching lines.
    for (auto& l : t.lines)
        fixed += l == "r.Fixed";
    EXPECT_EQ(fixed, 50);
    // With the time scale at 0 no game time builds up, so ten frames bring no physics step at all.
    Time::SetTimeScale(0);
    t.Clear();
    Frames(10);
    for (auto& l : t.lines)
        EXPECT_NE(l, "r.Fixed");
}

TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivatedAndReactivationDoesNotRepeatAwakeOrStart) {
    Trace& t = trace;
    GameObject& go = GameObject::Create("a");
    // Must come before AddComponent, which on an active object would call Awake straight away.
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>(t);
    Frames(2);
    EXPECT_TRUE(t.lines.empty());
    go.SetActive(true);
    EXPECT_EQ(t.Joined(), "r.Awake r.OnEnable");
    Frames(1);
    // Switching off and on again repeats OnEnable, but Awake and Start belong to the component's
    // whole life and stay at one call each.
    go.SetActive(false);
    go.SetActive(true);
    Frames(1);
    int awakes = 0, starts = 0;
    for (auto& l : t.lines) {
        awakes += l == "r.Awake";
        starts += l == "r.Start";
    }
    EXPECT_EQ(awakes, 1);
    EXPECT_EQ(starts, 1);
    // One update for the single frame after each activation; the two inactive frames add none.
    EXPECT_EQ(r.updates, 2);
}

TEST_F(Lifecycle, ActivationPropagatesParentFirstAndStopsAtInactiveChildren) {
    Trace& t = trace;
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", parent.GetTransform());
    GameObject& hidden = GameObject::Create("h", child.GetTransform());
    parent.AddComponent<Recorder>(t, "p");
    child.AddComponent<Recorder>(t, "c");
    // Hidden before its recorder is added, so "h" has never been awake and must be missing from
    // both traces below.
    hidden.SetActive(false);
    hidden.AddComponent<Recorder>(t, "h");
    t.Clear();
    parent.SetActive(false);
    EXPECT_EQ(t.Joined(), "p.OnDisable c.OnDisable");
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched by its parent; only the combined state along the hierarchy
    // goes false. That is why it comes back without a call of its own.
    EXPECT_TRUE(child.ActiveSelf());
    t.Clear();
    parent.SetActive(true);
    EXPECT_EQ(t.Joined(), "p.OnEnable c.OnEnable");
    EXPECT_FALSE(hidden.ActiveInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdatesAndStartWaitsUntilEnabled) {
    Trace& t = trace;
    GameObject& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>(t);
    // Disabled before any frame has run, so Start is still owed and three frames must not deliver
    // it.
    r.SetEnabled(false);
    Frames(3);
    EXPECT_EQ(t.Joined(), "r.Awake r.OnEnable r.OnDisable");
    t.Clear();
    r.SetEnabled(true);
    Frames(1);
    // Only the first two entries are checked because the number of physics steps in this frame is
    // not fixed here.
    EXPECT_EQ(t.lines.front(), "r.OnEnable");
    EXPECT_EQ(t.lines[1], "r.Start");
    EXPECT_EQ(r.updates, 1);
}

TEST_F(Lifecycle, TemplateCopyRunsCreationStepsAfterTheRecipeSetEveryField) {
    Template tpl("Thing", [](GameObject& root) {
        auto& reader = root.AddComponent<FieldReader>();
        // Set after AddComponent has returned: had Awake run inside that call, as on an ordinary
        // active object, it would have seen 0. Reading 42 shows that the template holds Awake back
        // until the recipe is finished, which also lets it see the child made last.
        reader.value = 42;
        GameObject::Create("child", root.GetTransform());
    });
    GameObject& copy = tpl.Instantiate();
    EXPECT_EQ(copy.Name(), "Thing(Clone)");
    auto* reader = copy.GetComponent<FieldReader>();
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->seenInAwake, 42);
    EXPECT_TRUE(reader->childSeen);
}

TEST_F(Lifecycle, TemplateProbeFindsComponentsWithoutRunningLifecycle) {
    Trace& t = trace;
    // The recipe captures the trace by reference, so any callback run while probing would leave a
    // line in it.
    Template tpl("Probe", [&](GameObject& root) { root.AddComponent<Recorder>(t); });
    EXPECT_TRUE(tpl.Carries<Recorder>());
    EXPECT_FALSE(tpl.Carries<FieldReader>());
    EXPECT_TRUE(t.lines.empty());
}

TEST_F(Lifecycle, ExceptionInOneUpdateIsLoggedAndOthersStillRun) {
    Trace& t = trace;
    GameObject::Create("bad").AddComponent<Thrower>();
    auto& good = GameObject::Create("good").AddComponent<Recorder>(t);
    Frames(2);
    EXPECT_EQ(good.updates, 2);
    // Two frames give two log entries: a component that throws is not disabled and is updated
    // again in the next frame.
    EXPECT_EQ(log.Count("boom in Update", LogLevel::Exception), 2u);
}

TEST_F(Lifecycle, ApplicationFocusAndPauseReachActiveComponents) {
    // Turns each flag into a word, so the order and the values of both callbacks are checked in
    // one comparison.
    struct Listener : Component {
        std::vector<std::string> got;
        void OnApplicationFocus(bool f) override { got.push_back(f ? "focus" : "blur"); }
        void OnApplicationPause(bool p) override { got.push_back(p ? "pause" : "resume"); }
    };
    auto& l = GameObject::Create("l").AddComponent<Listener>();
    GameObject& off = GameObject::Create("off");
    auto& l2 = off.AddComponent<Listener>();
    // Focus and pause pass over inactive objects, so this listener must end with nothing.
    off.SetActive(false);
    driver.SendFocus(false);
    driver.SendPause(true);
    driver.SendPause(false);
    driver.SendFocus(true);
    EXPECT_EQ(l.got, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(l2.got.empty());
}

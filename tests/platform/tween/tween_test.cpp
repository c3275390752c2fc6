// Tween timing, loops, time bases, control, callbacks and lifetime safety.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/platform/tween/TweenTest.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// Runs `spawn` once from a chosen phase of the frame, so a test can make a tween inside Update or
// inside LateUpdate. An empty `spawn` is skipped.
struct SpawnIn : Component {
    std::function<void()> spawn;
    bool late = false;
    void Update() override {
        // The exchange empties the member before the call, so later frames find nothing to run,
        // while the temporary keeps the callable alive until the call returns.
        if (!late && spawn) std::exchange(spawn, nullptr)();
    }
    void LateUpdate() override {
        if (late && spawn) std::exchange(spawn, nullptr)();
    }
};

} // namespace

TEST_F(TweenTest, StartsOnTheFirstUpdateAfterCreationAndLastsItsDurationOfClockTime) {
    // -1 lies outside the range 2 to 4, so a write by the tween, even of its start value, would
    // show.
    float value = -1;
    // The ease is set because the default is OutQuad, which would give 3.5 instead of 3 at half
    // time.
    Tweens::Float(2, 4, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete(Mark("done"));
    EXPECT_EQ(value, -1) << "nothing happens before the first update";
    Frames(1);
    EXPECT_EQ(value, 2) << "the first update starts it and adds no time";
    Frames(30);
    EXPECT_NEAR(value, 3, 1e-4);
    // 60 frames have run by now, but the first added no time, so the clock stands at 59/60 s and
    // the tween is one frame short of its end.
    Frames(29);
    EXPECT_TRUE(trace.lines.empty());
    Frames(1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(trace.Joined(), "done@61");
}

// Which frame a tween starts in depends on whether it is made before or after the tween phase of
// the frame. Update comes before that phase and LateUpdate after it, so the late tween starts, and
// ends, one frame later.
TEST_F(TweenTest, ATweenMadeInAnUpdateStartsInThatFramesTweenPhaseOneMadeLaterInTheNext) {
    for (bool late : {false, true}) {
        trace.Clear();
        auto& spawner = GameObject::Create("spawner").AddComponent<SpawnIn>();
        spawner.late = late;
        spawner.spawn = [this] { Tweens::Float(0, 1, 0.5f, [](float) {}).OnComplete(Mark("done")); };
        // The spawner first runs in the next frame, so that is the frame the tween is made in. It
        // is 1 in the first round and 41 in the second.
        const auto created = Time::FrameCount() + 1;
        Frames(40);
        // Half a second is 30 frames after the start. The early tween ends at frame 1 + 30 = 31;
        // the late one is made in frame 41, starts in 42 and ends at 41 + 31 = 72.
        EXPECT_EQ(trace.Joined(), "done@" + std::to_string(created + (late ? 31 : 30))) << "late " << late;
    }
}

TEST_F(TweenTest, DelayCountsBeforeTheFirstLoopOnly) {
    float value = -1;
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .SetLoops(2, LoopType::Restart)
        .OnComplete(Mark("done"));
    Frames(1 + 29); // the start, then 29 frames of the 30-frame delay
    EXPECT_EQ(value, -1) << "the start value is not written during the delay";
    Frames(16); // 0.75 s after the start: half way through the first loop
    EXPECT_NEAR(value, 0.5f, 1e-3);
    Frames(15); // 1.0 s: the second loop starts at once, without another delay
    // Exactly on the border between two Restart loops the value is the start of the new loop, 0,
    // and not the end of the old one, 1.
    EXPECT_NEAR(value, 0.0f, 1e-3);
    Frames(30);
    // One frame to start, 30 of delay and two loops of 30 make 91. A delay before each loop would
    // end at 121.
    EXPECT_EQ(trace.Joined(), "done@91");
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, LoopModesEndWhereTheirModeSays) {
    struct Case {
        LoopType type;
        int loops;
        float end;
        // Read only for cases with more than one loop; the one-loop tween has already ended by
        // then.
        float atHalfOfSecondLoop;
    };
    // from 1 to 3, 0.5 s per loop, linear
    const Case cases[] = {
        {LoopType::Restart, 1, 3, 3}, {LoopType::Restart, 3, 3, 2},     {LoopType::Yoyo, 2, 1, 2},
        {LoopType::Yoyo, 3, 3, 2},    {LoopType::Incremental, 2, 5, 4}, {LoopType::Incremental, 3, 7, 4},
    };
    // `value` belongs to one pass and the setter holds a reference to it, so each tween has to end
    // before its pass does.
    for (const Case& c : cases) {
        float value = 0;
        Tween t = Tweens::Float(1, 3, 0.5f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(c.loops, c.type);
        // 45 frames of clock time are 0.75 s, or one and a half loops. Yoyo is then half way back
        // from 3 to 1, at 2, and Incremental is half way from 3 to 5, at 4.
        Frames(1 + 45);
        if (c.loops > 1) {
            EXPECT_NEAR(value, c.atHalfOfSecondLoop, 1e-3) << int(c.type) << " x" << c.loops;
        }
        // With the 46 frames already run this is more than the 1 + 30 * loops the tween needs. The
        // end is compared exactly: Incremental with three loops adds 2 each time, 1 + 3 * 2 = 7.
        Frames(30 * c.loops);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(value, c.end) << int(c.type) << " x" << c.loops;
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnReturnLoops) {
    float value = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    Frames(1 + 15);
    EXPECT_NEAR(value, 0.0625f, 1e-4); // InQuad(0.25)
    // The clock is at 1.25 s, a quarter into the return loop, so the ease is read at 0.75. Easing
    // the return as a fresh InQuad from 1 to 0 would give 1 - 0.0625 = 0.9375 instead.
    Frames(60);
    EXPECT_NEAR(value, 0.5625f, 1e-4); // InQuad(0.75) on the way back
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    Time::SetTimeScale(0.5f);
    Tweens::Float(0, 1, 1.0f, [](float) {}).OnComplete(Mark("game"));
    Tweens::Float(0, 1, 1.0f, [](float) {}).SetRealTime(true).OnComplete(Mark("real"));
    // At half scale each frame adds 1/120 s of game time, so one second takes 120 frames after the
    // start frame, against 60 in real time.
    Frames(121);
    EXPECT_EQ(trace.Joined(), "real@61 game@121");

    trace.Clear();
    Time::SetTimeScale(0);
    // Starts at -1 so that the 0 expected below shows the tween did start and write its first
    // value, even though no game time passes.
    float game = -1;
    Tween frozen = Tweens::Float(0, 1, 0.5f, [&](float v) { game = v; });
    Tweens::Float(0, 1, 0.5f, [](float) {}).SetRealTime(true).OnComplete(Mark("real"));
    Frames(100);
    // Made after frame 121, it starts in frame 122 and lasts 30 frames more.
    EXPECT_EQ(trace.Joined(), "real@152");
    EXPECT_EQ(game, 0) << "a game-time tween does not move while time stands still";
    EXPECT_TRUE(frozen.IsActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndThenRunsOnCompleteThenOnKill) {
    float value = 0;
    Tween t = Tweens::Float(0, 10, 1.0f, [&](float v) {
                  value = v;
              }).OnComplete([&] {
                    // Reads `value` at the moment OnComplete runs, so "complete 10" shows that the
                    // end value was written before the callback.
                    trace.Add("complete " + std::to_string(int(value)));
                }).OnKill([&] { trace.Add("kill"); });
    Frames(10);
    t.Kill(true);
    EXPECT_EQ(trace.Joined(), "complete 10 kill");
    EXPECT_FALSE(t.IsActive());
    Frames(5);
    EXPECT_EQ(trace.lines.size(), 2u) << "callbacks run once";

    trace.Clear();
    Tween u = Tweens::Float(0, 10, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .OnComplete(Mark("complete"))
                  .OnKill(Mark("kill"));
    Frames(31);
    u.Kill(false);
    Frames(60);
    // Mark reads the frame count when the callback runs. Taking off the 60 frames run since gives
    // the frame count at the Kill call, so OnKill ran inside the call and not in a later update.
    EXPECT_EQ(trace.Joined(), "kill@" + std::to_string(Time::FrameCount() - 60));
    EXPECT_NEAR(value, 5, 1e-3) << "killing without completing leaves the value where it was";
}

TEST_F(TweenTest, CompletingATweenThatLoopsForEverEndsItsCurrentLoop) {
    float value = 0;
    Tween t = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Incremental)
                  .OnComplete(Mark("complete"));
    Frames(1 + 150); // 2.5 loops
    t.Kill(true);
    // At 2.5 loops the third loop is under way. Each loop adds 1, so the third ends at 3.
    EXPECT_EQ(value, 3);
    EXPECT_EQ(trace.lines.size(), 1u);
}

TEST_F(TweenTest, PausedTweensHoldAndContinueFromWhereTheyStopped) {
    float a = 0, b = 0;
    Tween ta = Tweens::Float(0, 1, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear);
    Tweens::Float(0, 1, 1.0f, [&](float v) { b = v; }).SetEase(Ease::Linear);
    Frames(31);
    ta.Pause();
    EXPECT_FALSE(ta.IsPlaying());
    EXPECT_TRUE(ta.IsActive());
    Frames(10);
    EXPECT_NEAR(a, 0.5f, 1e-4);
    Tweens::PauseAll();
    Frames(10);
    // `b` ran 30 frames before the first pause and 10 after it. The 10 frames under PauseAll add
    // nothing.
    EXPECT_NEAR(b, 40.0f / 60, 1e-4);
    Tweens::PlayAll(); // plays the one paused by itself too
    Frames(15);
    EXPECT_NEAR(a, 0.75f, 1e-4);
    EXPECT_NEAR(b, 55.0f / 60, 1e-4);
}

TEST_F(TweenTest, KillTargetKillsOnlyThatTargetsTweens) {
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b").GetTransform();
    Tweens::MoveX(a, 5, 1.0f).OnKill(Mark("a1"));
    Tweens::Scale(a, 2.0f, 1.0f).OnComplete(Mark("a2 complete"));
    Tween tb = Tweens::MoveX(b, 5, 1.0f);
    Frames(2);
    EXPECT_TRUE(Tweens::IsTweening(a));
    EXPECT_EQ(Tweens::KillTarget(a, true), 2);
    // Only the first tween has an OnKill and only the second an OnComplete, so each leaves one
    // line. The kill happens between frames, so both carry the number of the last frame run.
    EXPECT_EQ(trace.Joined(), "a1@2 a2 complete@2");
    EXPECT_EQ(a.Position().x, 5);
    EXPECT_EQ(a.LocalScale(), Vector3(2, 2, 2));
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(tb.IsActive());
}

// KillTarget answers at once for an object no tween names; a tween moved to another target, or
// made after the last one of its target died, is still found.
TEST_F(TweenTest, KillTargetFollowsTargetsChangedAndTweensMadeAgain) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    Tween moved = Tweens::Float(0, 1, 1.0f, [](float) {}).SetTarget(a).SetTarget(b);
    EXPECT_EQ(Tweens::KillTarget(a), 0);
    EXPECT_TRUE(moved.IsActive());
    EXPECT_EQ(Tweens::KillTarget(b), 1);
    // The second round is the one that matters: the first kill left this transform with no tweens,
    // and the new one must be found again.
    for (int round = 0; round < 2; ++round) {
        Tween again = Tweens::MoveX(a.GetTransform(), 5, 1.0f);
        Frames(1);
        EXPECT_EQ(Tweens::KillTarget(a.GetTransform()), 1) << round;
        EXPECT_FALSE(again.IsActive()) << round;
    }
}

TEST_F(TweenTest, KillTargetsKillsTheTweensOfEveryObjectNamedAndNoOther) {
    std::vector<Transform*> objects;
    for (int i = 0; i < 6; ++i)
        objects.push_back(&GameObject::Create("o" + std::to_string(i)).GetTransform());
    std::vector<Tween> moves;
    for (Transform* t : objects)
        moves.push_back(Tweens::MoveX(*t, 5, 1.0f));
    GameObject& label = GameObject::Create("label");
    Tween onObject = Tweens::Float(0, 1, 1.0f, [](float) {}).SetTarget(label);
    Frames(2);
    // Named out of order, with one object twice and the label as a game object.
    std::vector<ObjectId> ids = {objects[4]->Id(), objects[1]->Id(), label.Id(), objects[4]->Id()};
    // Four ids name three objects with one tween each; the repeated id adds nothing to the count.
    EXPECT_EQ(Tweens::KillTargets(ids), 3);
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(moves[i].IsActive(), i != 1 && i != 4) << i;
    EXPECT_FALSE(onObject.IsActive());
}

TEST_F(TweenTest, ADestroyedTargetKillsItsTweensWithoutCompletingThem) {
    GameObject& go = GameObject::Create("doomed");
    Tween t =
        Tweens::Move(go.GetTransform(), {1, 2, 3}, 1.0f).OnComplete(Mark("complete")).OnKill(Mark("kill"));
    Tween s = Tweens::NewSequence().SetTarget(go).OnKill(Mark("sequence kill"));
    s.AppendInterval(1);
    // Both last a second, so neither can end by itself in the few frames run here.
    Frames(5);
    DestroyImmediate(go);
    EXPECT_FALSE(t.IsActive()) << "inactive as soon as the target is gone";
    Frames(1);
    // The handles go inactive with the target, but the OnKill callbacks wait for the next tween
    // update, here frame 6. A direct Kill runs them at once.
    EXPECT_EQ(trace.Joined(), "kill@6 sequence kill@6");
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, HandlesOfDeadTweensDoNothingAndNeverReachALaterTween) {
    float value = 0;
    Tween old = Tweens::Float(0, 1, 0.1f, [](float) {});
    old.Kill();
    Frames(1); // the record goes back to the pool
    Tween fresh = Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // With the same index in both handles, the index alone cannot tell the old tween from the new
    // one, which makes the calls below a real trial of the stale handle.
    EXPECT_EQ(fresh.Index(), old.Index()) << "the record was reused";
    old.Kill(true);
    old.Pause();
    old.SetLoops(3).SetEase(Ease::InBack).SetDelay(5).OnComplete(Mark("old"));
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Duration(), 0);
    Frames(31);
    // Half way after 30 frames: the pause, the InBack ease and the 5 s delay asked for through the
    // old handle did not reach the new tween.
    EXPECT_NEAR(value, 0.5f, 1e-4);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(fresh.Loops(), 1);
    EXPECT_FALSE(Tween{}.IsActive());
}

TEST_F(TweenTest, ReservedCapacityIsReusedWithoutGrowing) {
    tweens.Reserve(500, 100);
    const std::size_t capacity = tweens.Capacity();
    EXPECT_GE(capacity, 600u);
    int completed = 0;
    // Each round stays within the reserve, 400 of 500 tweens and 80 of 100 sequences, but four
    // rounds make 1920, so the capacity holds only if finished records are used again.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 400; ++i)
            Tweens::Float(0, 1, 0.05f, [](float) {}).OnComplete([&] { ++completed; });
        for (int i = 0; i < 80; ++i)
            Tweens::NewSequence().AppendInterval(0.05f).AppendCallback([&] { ++completed; });
        // 0.05 s is 3 frames after the start frame, so five frames finish a round with one to
        // spare.
        Frames(5);
    }
    EXPECT_EQ(completed, 4 * 480);
    EXPECT_EQ(tweens.Capacity(), capacity);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, IdsSelectTweensExactly) {
    // Ids are matched by case, and an empty id matches nothing, not even a tween that was given
    // none.
    Tween a = Tweens::Float(0, 1, 1, [](float) {}).SetId("c");
    Tween b = Tweens::Float(0, 1, 1, [](float) {}).SetId("c");
    Tween other = Tweens::Float(0, 1, 1, [](float) {}).SetId("C");
    Tween none = Tweens::Float(0, 1, 1, [](float) {});
    EXPECT_TRUE(a.HasId("c"));
    EXPECT_FALSE(none.HasId(""));
    EXPECT_EQ(Tweens::Pause("c"), 2);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_EQ(Tweens::Play("c"), 2);
    EXPECT_EQ(Tweens::Kill(""), 0);
    EXPECT_EQ(Tweens::Kill("c"), 2);
    EXPECT_FALSE(a.IsActive() || b.IsActive());
    EXPECT_TRUE(other.IsActive() && none.IsActive());
}

TEST_F(TweenTest, DefaultEaseAppliesToTweensMadeAfterItIsSet) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    float before = 0, after = 0;
    Tweens::Float(0, 1, 1, [&](float v) { before = v; });
    Tweens::SetDefaultEase(Ease::Linear);
    Tweens::Float(0, 1, 1, [&](float v) { after = v; });
    Frames(1 + 30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75. The first tween keeps the ease it was made
    // with, although the default changed before its first update.
    EXPECT_NEAR(before, 0.75f, 1e-4);
    EXPECT_NEAR(after, 0.5f, 1e-4);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheUpdateCarriesOn) {
    float value = 0;
    Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([] { throw std::runtime_error("callback failed"); });
    Tweens::Float(0, 1, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    // The throw comes in frame 7, when 0.1 s has passed, so the second tween has to go on through
    // the same update and nine more frames to reach half way.
    Frames(1 + 15);
    EXPECT_EQ(log.Count("callback failed", LogLevel::Exception), 1u);
    EXPECT_NEAR(value, 0.5f, 1e-4);
}

TEST_F(TweenTest, CallbacksMayKillOrMakeTweensWhileTheEngineUpdates) {
    float chained = -1;
    Tween victim = Tweens::Float(0, 1, 1, [](float) {}).OnKill(Mark("victim killed"));
    // Declared before it is assigned so that the callback can capture it by reference and use the
    // finished handle.
    Tween self;
    self = Tweens::Float(0, 1, 0.1f, [](float) {}).OnComplete([&] {
        victim.Kill();
        self.Kill(true); // already completing: changes nothing
        // Comes before the new tween is made, which therefore survives it. The victim is already
        // dead, so its OnKill does not run again.
        Tweens::KillAll();
        Tweens::Float(5, 6, 0.1f, [&](float v) { chained = v; });
    });
    Frames(1 + 6);
    EXPECT_EQ(trace.Joined(), "victim killed@7");
    EXPECT_EQ(chained, 5) << "a tween made in a callback starts in the same update";
    Frames(6);
    EXPECT_EQ(chained, 6);
}

TEST_F(TweenTest, WithoutAnEngineCallsLogAndReturnEmptyHandles) {
    runtime.SetService<TweenEngine>(nullptr);
    Tween t = Tweens::Float(0, 1, 1, [](float) {});
    EXPECT_FALSE(t.IsActive());
    t.SetEase(Ease::InSine).Kill();
    // Only the attempt to make a tween logs; the ease and kill calls on the empty handle add no
    // line of this kind.
    EXPECT_EQ(log.Count("no tween engine", LogLevel::Error), 1u);
    runtime.SetService<TweenEngine>(&tweens);
}

TEST_F(TweenTest, ErrorsOnlyLoggingDropsWarnings) {
    Tween s = Tweens::NewSequence();
    s.Append(Tweens::Float(0, 1, 1, [](float) {}).SetLoops(-1));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
    Tweens::SetLogLevel(TweenLogLevel::ErrorsOnly);
    Tween u = Tweens::NewSequence();
    u.Append(Tweens::Float(0, 1, 1, [](float) {}).SetLoops(-1));
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1u);
    // An empty handle and a sequence appended to itself are two separate errors. The chain goes on
    // after the first, so both are logged.
    u.Append(Tween{}).Append(u); // errors still show
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2u);
}

TEST_F(TweenTest, ASetterThatCompletesItsOwnTweenEndsItOnceAndUpdatesDoNotNest) {
    float value = 0;
    int completions = 0;
    Tween self;
    self = Tweens::Float(0, 10, 1.0f,
                         [&](float v) {
                             value = v;
                             // Completing writes the end value 10 through this same setter, and 10
                             // is above 5 as well, so the kill is asked for again from within.
                             // That must not complete the tween twice.
                             if (v > 5) self.Kill(true);
                             tweens.Update(1, 1); // refused: an update is running
                         })
               .SetEase(Ease::Linear)
               .OnComplete([&] { ++completions; });
    // Without the kill the value would be 10 * 40 / 60, about 6.7, so the 10 below can only come
    // from completing.
    Frames(1 + 40);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(value, 10);
    EXPECT_FALSE(self.IsActive());
    EXPECT_GE(log.Count("inside a tween update", LogLevel::Error), 1u);
}

TEST_F(TweenTest, ManualTweensMoveOnlyWhenAskedTo) {
    float value = 0;
    Tweens::Float(0, 1, 1.0f, [&](float v) { value = v; })
        .SetEase(Ease::Linear)
        .SetUpdateType(UpdateType::Manual);
    Frames(30);
    EXPECT_EQ(value, 0);
    // The first update only starts a tween and adds no time, so a zero step goes first and the
    // 0.25 s that follows counts in full.
    tweens.ManualUpdate(0, 0); // the start
    tweens.ManualUpdate(0.25f, 0.25f);
    EXPECT_NEAR(value, 0.25f, 1e-5);
}

namespace {

// An endless incremental spin (a coin's turn), the world rotation written each update.
Tween Spin(Transform& t) {
    // Each loop of 300 frames turns 180 degrees further from where the last one ended, so the spin
    // goes on at a steady pace without jumping back.
    return Tweens::Rotate(t, Vector3(0, 180, 0), 5.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
}

} // namespace

// Asleep, a spin writes nothing; woken, it stands exactly (operator== compares every bit)
// where its never-sleeping twin does, through a changed time scale, pauses while asleep and a kill that
// completes it.
TEST_F(TweenTest, ASleepingEndlessTweenKeepsItsClockAndWakesWhereItWouldHaveBeen) {
    Transform& slept = GameObject::Create("slept").GetTransform();
    Transform& twin = GameObject::Create("twin").GetTransform();
    // Both spins are made together with the same settings, so their clocks take the same steps and
    // can be compared exactly.
    Tween asleep = Spin(slept);
    Tween awake = Spin(twin);
    Frames(7);
    EXPECT_EQ(Tweens::SleepTarget(slept), 1);
    EXPECT_EQ(Tweens::SleepTarget(slept), 0) << "already asleep";
    const Quaternion held = slept.Rotation();
    Frames(100);
    EXPECT_EQ(slept.Rotation(), held) << "nothing is written while it sleeps";
    EXPECT_EQ(asleep.Elapsed(), awake.Elapsed()) << "a handle wakes it with the time it would have had";
    EXPECT_EQ(Tweens::SleepTarget(slept), 1) << "a handle's call woke it";
    Time::SetTimeScale(0.25f);
    Frames(33);
    Tweens::PauseAll();
    Frames(20);
    Tweens::PlayAll();
    Time::SetTimeScale(1);
    Frames(41);
    // The count of 1 shows the tween slept on through the pause, the resume and the changes of
    // time scale. Its clock must leave out the 20 paused frames and count the 33 slow ones at a
    // quarter.
    EXPECT_EQ(Tweens::WakeTarget(slept), 1);
    Frames(1);
    EXPECT_EQ(slept.Rotation(), twin.Rotation());
    // The clock goes from about 156 frames to 406, past the loop border at 300.
    Frames(250); // past the end of a loop
    EXPECT_EQ(slept.Rotation(), twin.Rotation());

    EXPECT_EQ(Tweens::SleepTarget(slept), 1);
    Frames(77);
    // About 483 frames in, both are in their second loop, so completing takes each to the end of
    // that loop, 360 degrees in all.
    EXPECT_EQ(Tweens::KillTarget(slept, true), 1);
    EXPECT_EQ(Tweens::KillTarget(twin, true), 1);
    EXPECT_EQ(slept.Rotation(), twin.Rotation()) << "completed at the end of the same loop";
    EXPECT_EQ(Tweens::WakeTarget(slept), 0);
}

// Only a tween with nothing left to happen but its value sleeps: not one that ends, waits for
// its delay or its first update, nor a sequence; and not from inside an update.
TEST_F(TweenTest, OnlyStartedEndlessTweensSleep) {
    GameObject& target = GameObject::Create("target");
    Transform& t = target.GetTransform();
    Tween ends = Tweens::MoveX(t, 5, 1.0f);
    Tween delayed = Spin(t).SetDelay(1.0f);
    Tween fresh = Spin(t);
    EXPECT_EQ(Tweens::SleepTarget(t), 0) << "none has had its first update";
    Frames(1);
    Tween sequence =
        Tweens::NewSequence().Append(Tweens::Float(0, 1, 1.0f, [](float) {})).SetLoops(-1).SetTarget(target);
    // Gives the sequence its first update. Without it the 0 below could mean only that the
    // sequence had not started yet.
    Frames(1);
    EXPECT_EQ(Tweens::SleepTarget(t), 1) << "the spin without a delay";
    EXPECT_EQ(Tweens::SleepTarget(target), 0) << "the sequence";
    // 61 frames have passed since the three tweens on `t` started, enough for both the one-second
    // move and the one-second delay to be over.
    Frames(60);
    EXPECT_FALSE(ends.IsActive()) << "an ending tween stayed awake and ended";
    // One and not two, because the other spin is asleep already and is not counted again.
    EXPECT_EQ(Tweens::SleepTarget(t), 1) << "the delayed spin, once past its delay";
    EXPECT_TRUE(sequence.IsActive());

    int fromUpdate = -1;
    Tweens::Float(0, 1, 1.0f, [&](float) {
        // The guard keeps the answer of the first call only, since the setter runs again in the
        // next frame.
        if (fromUpdate < 0) fromUpdate = Tweens::WakeTarget(t);
    });
    Frames(2);
    EXPECT_EQ(fromUpdate, 0) << "refused inside an update";
    EXPECT_TRUE(log.Contains("WakeTarget"));
    // Both spins are still asleep, so the refused call woke neither. This has to come before the
    // handle calls below, because a call through a handle wakes its tween.
    EXPECT_EQ(Tweens::WakeTarget(t), 2);
    EXPECT_TRUE(delayed.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

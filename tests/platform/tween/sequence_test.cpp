// Sequences: element placement, callback order, nesting, loops, completion and building rules.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "tests/platform/tween/TweenTest.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

// Builds sequences from tweens, intervals and callbacks, runs frames, and compares values and the
// order of events with a timeline worked out by hand. Linear makes the tweens, each writing its
// value through a reference to the caller's float, which must therefore outlive the playing tween.
// Mark records an event as name@frame. The first frame starts a sequence at time zero and each
// later one adds 1/60 s, so an event at t seconds appears at frame 1 + 60 * t: 0.5 s is frame 31.
Tween Linear(float from, float to, float duration, float& out) {
    return Tweens::Float(from, to, duration, [&out](float v) { out = v; }).SetEase(Ease::Linear);
}

} // namespace

TEST_F(TweenTest, SequenceElementsRunInTimelineOrderAndTheSequenceCompletesAfterItsLast) {
    float a = -1, b = -1, c = -1;
    Tween s = Tweens::NewSequence();
    // A fills 0 to 0.5, the interval lasts to 0.75 where the callback sits, and B fills 0.75 to 1.
    // The joined tween shares B's slot and adds no length, and callbacks take no time.
    s.Append(Linear(0, 1, 0.5f, a).OnComplete(Mark("A")))
        .AppendInterval(0.25f)
        .AppendCallback(Mark("after interval"))
        .Append(Linear(0, 1, 0.25f, b).OnComplete(Mark("B")))
        .Join(Linear(0, 1, 0.25f, c))
        .PrependCallback(Mark("start"))
        .OnComplete(Mark("sequence"))
        .OnKill(Mark("killed"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(1 + 52); // 0.8667 s
    EXPECT_EQ(a, 1);
    // (0.8667 - 0.75) / 0.25 = 0.4667 of the way through B.
    EXPECT_NEAR(b, 0.4667f, 1e-3);
    EXPECT_EQ(b, c) << "a joined tween plays alongside the one before it";
    Frames(10);
    EXPECT_EQ(trace.Joined(), "start@1 A@31 after interval@46 B@61 sequence@61 killed@61");
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ATweenInsideASequenceIsDrivenByTheSequenceOnly) {
    float value = -1;
    Tween inner = Linear(0, 1, 0.5f, value);
    Tween s = Tweens::NewSequence().AppendInterval(0.5f).Append(inner);
    EXPECT_TRUE(inner.IsNested());
    Frames(1 + 15);
    EXPECT_EQ(value, -1) << "the engine does not start a nested tween by itself";
    // Both calls are refused with an error. The value still reaches 0.5 at 0.75 s, which shows
    // that neither took effect.
    inner.Pause();
    inner.Kill();
    EXPECT_EQ(log.Count("controlled by its sequence", LogLevel::Error), 2u);
    Frames(30);
    EXPECT_NEAR(value, 0.5f, 1e-3);
    s.Pause();
    EXPECT_FALSE(inner.IsPlaying()) << "it plays when its sequence plays";
    Frames(10);
    EXPECT_NEAR(value, 0.5f, 1e-3);
}

TEST_F(TweenTest, NestedSequencesAndCallbackOnlySequencesRunWhereTheyArePlaced) {
    float first = -1;
    Tween inner = Tweens::NewSequence().AppendInterval(0.25f).AppendCallback(Mark("inner"));
    Tween callbackOnly = Tweens::NewSequence().PrependCallback(Mark("finish"));
    Tween s = Tweens::NewSequence();
    // The inner sequence fills 0.25 to 0.5 with its callback at the end, and the callback-only one
    // has no length. All three events fall at 0.5 s, frame 31, and timeline order decides between
    // them.
    s.Append(Linear(0, 1, 0.25f, first)).Append(inner).Append(callbackOnly).OnComplete(Mark("outer"));
    Frames(40);
    EXPECT_EQ(trace.Joined(), "inner@31 finish@31 outer@31");

    trace.Clear();
    Tweens::NewSequence().OnComplete(Mark("empty")); // nothing in it: done on its first update
    Frames(1);
    EXPECT_EQ(trace.Joined(), "empty@41");
}

TEST_F(TweenTest, KillingASequenceWithCompleteRunsEverythingLeftInOrder) {
    float a = 0, b = 0;
    Tween s = Tweens::NewSequence();
    s.Append(Linear(0, 1, 0.5f, a).OnComplete([&] { trace.Add("A"); }).OnKill([&] { trace.Add("A kill"); }))
        .AppendCallback([&] { trace.Add("callback"); })
        .Append(Linear(0, 2, 0.5f, b).OnComplete([&] { trace.Add("B"); }))
        .OnComplete([&] { trace.Add("sequence"); })
        .OnKill([&] { trace.Add("sequence kill"); });
    s.Kill(true); // before it ever started
    // Completion callbacks run first, in timeline order and ending with the sequence's own; the
    // kill callbacks follow once everything has completed.
    EXPECT_EQ(trace.Joined(), "A callback B sequence A kill sequence kill");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStartAndRunCallbacksEachLoop) {
    float alpha = -1, scale = -1;
    int pulses = 0;
    Tween s = Tweens::NewSequence();
    // One loop lasts 1 s: alpha rises until 0.4, then falls while scale rises until 1. At 1.2 s,
    // loop 2 is 0.2 / 0.4 = half way through the rise.
    s.Append(Linear(0, 1, 0.4f, alpha)).Append(Linear(1, 0, 0.6f, alpha)).Join(Linear(2, 3, 0.6f, scale));
    s.AppendCallback([&] { ++pulses; }).SetLoops(2, LoopType::Restart);
    Frames(1 + 72); // 1.2 s: half way through the first element of loop 2
    EXPECT_NEAR(alpha, 0.5f, 1e-3);
    EXPECT_EQ(scale, 2) << "a new loop puts every element back to its start";
    EXPECT_EQ(pulses, 1);
    Frames(48);
    EXPECT_EQ(pulses, 2);
    EXPECT_EQ(alpha, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, YoyoSequencesPlayBackwardsOnReturnLoopsWithoutCallbacks) {
    float x = -1;
    Tween s = Tweens::NewSequence();
    s.Append(Linear(0, 1, 1.0f, x))
        .AppendCallback(Mark("end"))
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete(Mark("done"));
    // 1.25 s is a quarter into the return loop, so x has come back from 1 to 0.75. The callback at
    // the end of the first loop is not repeated on the way back.
    Frames(1 + 75);
    EXPECT_NEAR(x, 0.75f, 1e-3);
    Frames(45);
    EXPECT_EQ(x, 0) << "an even number of yoyo loops ends at the start";
    EXPECT_EQ(trace.Joined(), "end@61 done@121");
}

TEST_F(TweenTest, IncrementalSequencesShiftTheirTweensEveryLoopNestedOnesToo) {
    float x = -1, y = -1;
    // Two loops of 0.25 s fill the same 0.5 s as the x tween and raise y by 2 in each outer loop,
    // so three outer loops end at 6.
    Tween inner = Tweens::NewSequence().Append(Linear(0, 1, 0.25f, y)).SetLoops(2, LoopType::Incremental);
    Tween s = Tweens::NewSequence();
    s.Append(Linear(0, 1, 0.5f, x)).Join(inner).SetLoops(3, LoopType::Incremental);
    Frames(1 + 45); // loop 2 of 3, half way
    EXPECT_NEAR(x, 1.5f, 1e-3);
    EXPECT_NEAR(y, 3.0f, 1e-3); // two inner loops per outer loop: 2, then 2 + 1
    Frames(60);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 6);
}

TEST_F(TweenTest, ARunningSequenceCanNoLongerChange) {
    float late = -1;
    Tween s = Tweens::NewSequence().AppendInterval(1);
    Frames(1);
    // The first frame has started the sequence, so this is refused and the duration stays 1. The
    // tween is left to the engine and finishes within 1 + 15 frames.
    s.Append(Linear(0, 1, 0.25f, late));
    EXPECT_EQ(log.Count("can no longer change", LogLevel::Error), 1u);
    Frames(16);
    EXPECT_EQ(late, 1) << "the refused tween played on its own";
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Tweens::Float(0, 1, 1, [](float) {}).Append(Tween{});
    EXPECT_EQ(log.Count("not a sequence", LogLevel::Error), 1u);
}

TEST_F(TweenTest, PrependAndInsertPlaceElementsOnTheTimeline) {
    Tween s = Tweens::NewSequence();
    float a = -1, b = -1;
    // Prepending shifts what is already placed, while Insert moves nothing. The callback goes from
    // 0.25 to 0.75 and then to 1, frame 61. The prepended tween ends at 0.5 + 0.25 = 0.75, frame
    // 46, and the one inserted at zero ends at 0.5, frame 31.
    s.AppendInterval(0.5f)
        .InsertCallback(0.25f, Mark("inserted"))
        .Prepend(Linear(0, 1, 0.5f, a).OnComplete(Mark("prepended")))
        .Insert(0.0f, Linear(0, 1, 0.25f, b).OnComplete(Mark("at zero")))
        .PrependInterval(0.25f)
        .OnComplete(Mark("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Frames(80);
    EXPECT_EQ(trace.Joined(), "at zero@31 prepended@46 inserted@61 done@76");
}

// CourseBot: plays the obstacle course like a person would, through a finger and the keys: it
// taps to start and to move on after a win, holds the finger down and drags it to steer round
// the steep slope and over pickups, jumps at each gap's edge, takes the air jump over the
// longer ones and dashes in the air over the longest, picks up a crate it passes and puts it
// down before the next gap. A fall returns it to the last checkpoint, and it tries again. A run
// that gets no further down the track for 10 s (pressed against a bumper, falling at the same
// gap) makes it try something else: a jump and another line across the track for a while, and
// after two such tries a new start of the level. Asked for another policy it never judges: it
// only taps, or jumps, dashes and drags to a new line at moments drawn from the seed.
#pragma once

#include <random>

#include "content/common/SceneBot.h"
#include "content/course/CourseScene.h"
#include "game/flow/GameManager.h"
#include "platform/input/Input.h"

namespace content::course {

class CourseBot final : public SceneBot {
public:
    explicit CourseBot(engine::InputSystem& input, const BotChoice& choice = {})
        : _input(input)
        , _policy(choice.policy)
        , _random(choice.seed) {}
    void BeforeFrame(int frame) override;

    /// Frames it waits after a win before tapping on (the succeed screen animates).
    int continueDelay = 150;
    /// Frames it waits after a reset before the first tap (plus up to 30 from the seed).
    int startDelay = 40;

private:
    void Run(const content::course::CourseSnapshot& s);
    /// A random finger's run: a jump, a dash or a new line to steer to, now and then.
    void Flail(const content::course::CourseSnapshot& s);
    void Steer(float x, float targetX);
    [[nodiscard]] float TargetX(const content::course::CourseSnapshot& s) const;
    /// Notes how far the run has come; when it has come no further for a while, starts a detour.
    void WatchProgress(const content::course::CourseSnapshot& s);
    void Press();
    void Release();
    void Key(engine::KeyCode key) { _input.QueueKeyTap(key); }

    engine::InputSystem& _input;
    BotPolicy _policy;
    std::mt19937 _random; // its own, so the game's random numbers are the same whoever plays
    int _nextMove = 0;    // a random finger's next move, in frames
    float _randomX = 0;   // the line a random finger steers to
    int _frame = 0;
    int _phaseSince = 0;
    int _startJitter = -1;
    GamePhase _lastPhase = GamePhase::Ready;
    bool _seenPhase = false;
    bool _pressed = false;
    float _pointerX = 0;
    int _jumpFrame = -1000;  ///< frame of the last ground jump
    int _carryFrame = -1000; ///< frame the crate was picked up
    bool _carried = false;   ///< a crate was picked up in this run (once is enough)
    float _gapStart = 0;     ///< the gap the last jump was for
    float _furthestZ = 0;    ///< the furthest the character came in this run
    int _progressFrame = 0;  ///< frame it last came further
    int _detours = 0;        ///< detours tried in this run (each takes the next line)
    int _detourUntil = -1;   ///< the detour's line is followed until this frame
    float _detourX = 0;
};

} // namespace content::course

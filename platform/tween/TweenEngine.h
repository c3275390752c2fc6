// TweenEngine: the runtime service that owns and advances every tween and sequence.
//
// Create one per Runtime (after the runtime, destroyed before it); it registers itself as the
// runtime's TweenEngine service and takes part in the frame's tween phase. Game code reaches it
// through the facade Tweens and the handles Tween.
//
// Timing rule: a tween starts on the first tween update that runs after (or during) its
// creation. That update adds no time: it starts the tween's clock and, for a tween without a
// delay, reads its start values and writes its first value. Each later update adds the frame's
// game time (or unscaled time, for real-time tweens), so a 1 s tween created in frame F
// completes in frame F + 60 at 60 frames per second, exactly 1 s of clock time later. A tween
// created by a callback during an update starts in that same update.
//
// Loops: the delay counts before the first loop only; a yoyo loop plays the ease backwards, so
// an even number of yoyo loops ends at the start value; incremental loops add the change each
// loop. Completing a tween that loops for ever ends it at the end of its current loop. Inside a
// sequence, a tween looping for ever plays once, and the sequence's callbacks run when its
// playhead passes them going forward (the backward halves of yoyo loops run none).
//
// Records are pooled: a tween costs no allocation once capacity is reserved (Reserve), and an
// update allocates nothing. Killed records are reused only after the next update begins, so
// the memory a callback runs in never moves. Targets are held by ObjectId (never a pointer)
// and assets (materials) by shared_ptr: a tween whose target was destroyed is killed without being
// completed and never writes into the dead object. Callbacks and setters run under
// Runtime::Guard, so a throwing callback is logged and the update carries on.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDef.h"

namespace engine {

/// Which messages the engine logs.
enum class TweenLogLevel : std::uint8_t { Verbose, Warnings, ErrorsOnly, None };

struct TweenSettings {
    Ease defaultEase = Ease::OutQuad;
    UpdateType defaultUpdateType = UpdateType::Normal;
    bool defaultRealTime = false;
    /// Kept for configuration code. Records are always pooled; a handle never reaches a
    /// later tween, whatever this says.
    bool recycling = false;
    /// Kept for configuration code; the safety checks are cheap and always on.
    bool safeMode = true;
    TweenLogLevel logLevel = TweenLogLevel::Warnings;
};

class TweenEngine final : public Subsystem {
public:
    static constexpr int UpdateOrder = 0;

    explicit TweenEngine(Runtime& runtime);
    /// Drops every tween without running callbacks and unregisters the service.
    ~TweenEngine() override;
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    /// The current runtime's engine, or nullptr.
    [[nodiscard]] static TweenEngine* Current();

    /// Frame phase 7: Normal tweens by this frame's game and unscaled time.
    void OnTweenUpdate() override;
    /// One pass over the Normal tweens with the given frame times (seconds).
    void Update(float gameDeltaSeconds, float realDeltaSeconds);
    /// One pass over the Manual tweens.
    void ManualUpdate(float gameDeltaSeconds, float realDeltaSeconds);

    // ---- creation ----
    [[nodiscard]] Tween Create(TweenDef def);
    [[nodiscard]] Tween NewSequence();

    // ---- global control ----
    void PauseAll();
    void PlayAll();
    void KillAll(bool complete = false);
    /// Kills every tween whose target (or linked object) is `target`. Returns how many.
    int KillTarget(const Object& target, bool complete = false);
    /// Kills the tweens of every object in `targets` in one pass over the tweens; sorts `targets`.
    int KillTargets(std::vector<ObjectId>& targets, bool complete = false);
    /// Kills every tween of the asset at `asset` (a material, say). Returns how many.
    int KillAssetTarget(const void* asset, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Pause(std::string_view id);
    int Play(std::string_view id);
    [[nodiscard]] bool IsTweening(const Object& target) const;
    /// Stops updating the endless tweens of `target` (loops for ever, not in a sequence, started
    /// and past their delay) without stopping their clocks: woken, each stands where it would
    /// have stood, to the bit for a fixed frame time, as if it had never slept. What they write
    /// is not written meanwhile (for what nobody can see, a thing far from the camera). Returns
    /// how many fell asleep; not from inside an update. A handle's call wakes its tween.
    int SleepTarget(const Object& target);
    /// Wakes the tweens SleepTarget put to sleep; the next update moves them on. Returns how many.
    int WakeTarget(const Object& target);

    // ---- settings ----
    [[nodiscard]] TweenSettings& Settings() { return _settings; }
    [[nodiscard]] const TweenSettings& Settings() const { return _settings; }
    /// Makes room for this many more tweens and sequences without allocating later.
    void Reserve(int tweens, int sequences);

    // ---- statistics ----
    /// Live tweens and sequences, nested ones included.
    [[nodiscard]] int ActiveCount() const;
    /// Live top-level tweens and sequences that are not paused.
    [[nodiscard]] int PlayingCount() const;
    /// Records allocated so far (in use or pooled).
    [[nodiscard]] std::size_t Capacity() const { return _chunks.size() * kChunkSize; }
    /// Debug check: every record is either live or in exactly one of the pools (free or waiting
    /// for reuse), pooled records carry no generation, and the top-level list names only
    /// records. Walks every record: for tests.
    [[nodiscard]] bool Validate() const;

private:
    friend class Tween;
    void LinkTarget(std::uint32_t index);
    void UnlinkTarget(std::uint32_t index);
    struct Record;
    struct RecordData;
    struct Element;
    struct Chunk;
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    static constexpr std::uint32_t kChunkShift = 8;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;

    Record& At(std::uint32_t index) const;
    /// Brings a sleeping record's clock up to now (it stays asleep); nothing for an awake one.
    void CatchUp(Record& r) const;
    void Wake(Record& r) const;
    /// Pauses or plays a root, asleep or not.
    void SetPaused(Record& r, bool paused) const;
    Record* Find(Tween handle) const;
    Record* FindRoot(Tween handle, const char* operation) const;
    Record* FindOpenSequence(Tween handle, const char* operation) const;
    std::uint32_t Allocate(bool sequence);
    void Grow(bool sequences);
    void Reclaim();
    void Pass(float gameDelta, float realDelta, bool manual);
    [[nodiscard]] Tween HandleOf(std::uint32_t index) const;

    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;
    void Invoke(const TweenCallback& callback);
    void RunCallback(Record& r, TweenCallback RecordData::*callback);

    // stepping (TweenEngine.cpp) and values (TweenValues.cpp)
    void Step(std::uint32_t index, double time);
    void Settle(std::uint32_t index, bool completed);
    bool MoveTo(std::uint32_t index, double time, bool events, std::uint32_t root);
    bool MoveTween(Record& r, double time);
    void Capture(Record& r);
    void CaptureRotation(Record& r);
    /// The target's value now, into `current`; returns how many floats it is.
    int ReadCurrent(const Record& r, float current[4]) const;
    void Evaluate(Record& r, double position, double total);
    void Apply(Record& r, float eased, float increments);

    // sequences (TweenSequence.cpp)
    enum class Placement : std::uint8_t { Append, Join, Prepend, Insert };
    bool MoveSequence(std::uint32_t index, double time, bool events, std::uint32_t root);
    bool Within(std::uint32_t index, int loop, double from, double to, bool events, std::uint32_t root);
    void EnterLoop(std::uint32_t index, int loop);
    void Rewind(std::uint32_t index);
    void PropagateShift(std::uint32_t index);
    [[nodiscard]] bool Aborted(std::uint32_t root) const;
    void AddChild(Tween sequence, Tween child, Placement where, double at, const char* operation);
    void AddCallback(Tween sequence, TweenCallback callback, Placement where, double at,
                     const char* operation);
    void AddInterval(Tween sequence, double seconds, bool prepend, const char* operation);

    // killing (TweenControl.cpp)
    void KillRecord(std::uint32_t index, bool complete);
    void KillTree(std::uint32_t index);
    [[nodiscard]] int CompletedLoopsOf(const Record& r) const;

    Runtime& _runtime;
    TweenSettings _settings;
    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::vector<std::uint32_t> _roots;         // top-level records in creation order
    std::vector<std::uint32_t> _dead;          // killed, reused after the next update begins
    std::vector<std::uint32_t> _reclaiming;    // _dead being returned to the pools
    std::vector<std::uint32_t> _freeTweens;    // pooled records
    std::vector<std::uint32_t> _freeSequences; // pooled records with element capacity
    int _callbackDepth = 0;   // kills running callbacks; records must not be reused meanwhile
    bool _rootsStale = false; // _roots lists dead or nested records
    // The live records naming an object in each object slot (any generation), linked through
    // their data: killing the tweens of one object (every coin a reset switches off) walks its
    // own tweens, not all of them.
    std::vector<std::uint32_t> _firstOfSlot;
    std::vector<std::uint32_t> _killing; // records one KillTarget kills (calls may nest)
    bool _updating = false;
    // The time the Normal updates have added so far (positive steps only), that a sleeping
    // record catches up on: sums of frame times, exact in a double for a fixed step.
    double _gameClock = 0;
    double _realClock = 0;
};

} // namespace engine

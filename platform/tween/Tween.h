// Tween: a handle to one tween or sequence of the tween engine.
//
// A handle is two integers (record index and generation), cheap to copy and safe to keep
// after the tween has died: every call on a dead handle does nothing and every query answers
// "inactive". Handles act on the tween engine of the current runtime (TweenEngine::Current()).
//
// Settings return the handle, so a tween is configured in one expression:
//   Tween t = Tweens::Move(transform, end, 0.4f).SetEase(Ease::OutQuad).SetDelay(0.1f)
//                 .SetLoops(-1, LoopType::Yoyo).SetId("c").OnComplete(fn);
// Sequence building (Append, Join, ...) applies to handles of sequences that have not
// started; a tween put into a sequence is driven by that sequence only, so Pause, Play and
// Kill on it are refused (logged) and the sequence's own calls apply instead.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/tween/Ease.h"

namespace engine {

class Object;

/// How a tween or sequence repeats: from the start, back and forth, or by adding its change.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

/// Euler rotations: the shortest way per axis (never more than 180 degrees), or the raw
/// difference of the angles (a turn beyond 360 degrees is possible).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

/// Which pass advances a tween: the frame's tween phase, or only TweenEngine::ManualUpdate.
enum class UpdateType : std::uint8_t { Normal, Manual };

using TweenCallback = std::function<void()>;

class Tween {
public:
    constexpr Tween() = default;

    // ---- settings (each returns this handle) ----
    /// Any of the standard curves; new tweens start with the engine's default ease.
    Tween SetEase(Ease ease);
    /// Seconds waited before the first loop only. Not allowed once inside a sequence.
    Tween SetDelay(float seconds);
    /// Number of loops (-1 for ever; 0 counts as 1). Not allowed once inside a sequence.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart);
    /// String identifier for the id queries; "" means no identifier.
    Tween SetId(std::string id);
    /// True: advances by real (unscaled) frame time; false: by game time.
    Tween SetRealTime(bool realTime);
    Tween SetUpdateType(UpdateType type);
    /// Links a float tween or a sequence to an object: it is killed (not completed) once the
    /// object is destroyed, and KillTarget(object) matches it. Built-in tweens already have
    /// their target.
    Tween SetTarget(const Object& target);
    /// Runs once when the tween completes (before OnKill). Inside a sequence: each time the
    /// sequence's playhead completes it.
    Tween OnComplete(TweenCallback callback);
    /// Runs once when the tween dies: completed, killed, or its target destroyed.
    Tween OnKill(TweenCallback callback);

    // ---- control ----
    void Pause();
    void Play();
    /// Kills the tween; with `complete` it first jumps to its end state and runs OnComplete.
    /// A tween looping for ever completes at the end of its current loop.
    void Kill(bool complete = false);

    // ---- sequences (on a sequence that has not started) ----
    /// Plays `tween` after everything added so far.
    Tween Append(Tween tween);
    /// Plays `tween` at the same time as the element added last.
    Tween Join(Tween tween);
    /// Plays `tween` first, moving everything else later by its duration.
    Tween Prepend(Tween tween);
    /// Plays `tween` at `atSeconds` from the sequence's start.
    Tween Insert(float atSeconds, Tween tween);
    Tween AppendInterval(float seconds);
    Tween PrependInterval(float seconds);
    /// Runs `callback` when the playhead reaches the end of what was added so far.
    Tween AppendCallback(TweenCallback callback);
    /// Runs `callback` at the sequence's start.
    Tween PrependCallback(TweenCallback callback);
    Tween InsertCallback(float atSeconds, TweenCallback callback);

    // ---- queries ----
    /// Alive: not completed, not killed, and its target (if any) not destroyed.
    [[nodiscard]] bool IsActive() const;
    /// Alive and not paused.
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsSequence() const;
    /// Inside a sequence.
    [[nodiscard]] bool IsNested() const;
    [[nodiscard]] std::string Id() const;
    /// Whether the tween carries exactly this (non-empty) identifier.
    [[nodiscard]] bool HasId(std::string_view id) const;
    /// Seconds played since the delay ended (all loops), 0 before.
    [[nodiscard]] float Elapsed() const;
    /// One loop, or all loops (-1 when it loops for ever), in seconds; delay excluded.
    [[nodiscard]] float Duration(bool includeLoops = false) const;
    [[nodiscard]] int Loops() const;
    [[nodiscard]] int CompletedLoops() const;

    [[nodiscard]] std::uint32_t Index() const { return _index; }
    [[nodiscard]] std::uint32_t Generation() const { return _generation; }
    explicit operator bool() const { return IsActive(); }
    friend constexpr bool operator==(Tween, Tween) = default;

private:
    friend class TweenEngine;
    constexpr Tween(std::uint32_t index, std::uint32_t generation)
        : _index(index)
        , _generation(generation) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0; ///< 0 never names a tween
};
static_assert(std::is_trivially_copyable_v<Tween>);

} // namespace engine

/*
 * Creates, advances and recycles the records that tween handles point to. Create and NewSequence
 * take a record from a pool, give it a fresh generation and list it in _roots. Pass walks that
 * list, moves each due record by its delta, and Settle turns a finished move, or a kill asked for
 * meanwhile, into KillRecord. Dead records keep their data until the Reclaim at the start or end
 * of a pass, so callbacks may kill and create tweens while records are in use. _updating and
 * _callbackDepth keep a pass from starting inside another pass or a callback.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/core/Debug.h"
#include "platform/tween/TweenRecord.h"

namespace engine {
namespace {

constexpr std::size_t kSequenceElements = 8; // element capacity given to pooled sequence records

// Generations are unique for the whole process, so a handle kept from an engine that is gone
// never matches a record of a later one.
std::uint32_t NextGeneration() {
    // Zero is skipped when the counter wraps, because a handle with generation 0 names no tween.
    static std::uint32_t generation = 0;
    if (++generation == 0) ++generation;
    return generation;
}

// Restores the update flag even if something unexpected escapes a pass.
struct PassScope {
    bool& flag;
    explicit PassScope(bool& f)
        : flag(f) {
        flag = true;
    }
    ~PassScope() { flag = false; }
};

// The fast path of the update handles a tween of one loop in mid-flight: no start, no end, no
// loop change and no shift from a sequence; everything else takes MoveTween.
inline bool InFlight(bool entered, int loops, bool shifted, double position, float duration) {
    // Loop type needs no test: in loop 0 neither Yoyo nor Incremental changes the value. The
    // margin leaves the last moment to MoveTween, which snaps to the end and reports completion.
    return entered && loops == 1 && !shifted && position >= 0 && position + kTweenTimeEpsilon < duration;
}

} // namespace

// ------------------------------------------------------------------ lifetime

TweenEngine::TweenEngine(Runtime& runtime)
    : _runtime(runtime) {
    _runtime.SetService<TweenEngine>(this);
    _runtime.AddSubsystem(*this, UpdateOrder);
}

TweenEngine::~TweenEngine() {
    _runtime.RemoveSubsystem(*this);
    if (_runtime.GetService<TweenEngine>() == this) _runtime.SetService<TweenEngine>(nullptr);
}

TweenEngine* TweenEngine::Current() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<TweenEngine>() : nullptr;
}

// ------------------------------------------------------------------ records

TweenEngine::Record* TweenEngine::Find(Tween handle) const {
    if (handle._generation == 0 || handle._index >= Capacity()) return nullptr;
    Record& r = At(handle._index);
    // A reused record carries a new generation; one killed but not yet reclaimed still has the old
    // one, hence the test of `alive` too.
    if (r.generation != handle._generation || !r.alive) return nullptr;
    // A handle may change anything about it (its time base, its update type): it wakes, its
    // clock brought up to now.
    Wake(r);
    return &r;
}

Tween TweenEngine::HandleOf(std::uint32_t index) const {
    return Tween(index, At(index).generation);
}

void TweenEngine::Grow(bool sequences) {
    static_assert(sizeof(Record) <= 128, "the part of a record read by every update fits in 128 bytes");
    // Each chunk is its own allocation, so a Record reference held across a callback stays valid
    // when that callback makes tweens and the pool grows.
    _chunks.push_back(std::make_unique<Chunk>());
    const auto base = static_cast<std::uint32_t>((_chunks.size() - 1) * kChunkSize);
    auto& pool = sequences ? _freeSequences : _freeTweens;
    pool.reserve(pool.size() + kChunkSize);
    // Pushed from the highest index down, so that Allocate, which takes from the back, hands out
    // the lowest first.
    for (std::uint32_t i = kChunkSize; i-- > 0;) {
        // This capacity also marks the record: Reclaim returns records with element capacity to
        // the sequence pool.
        if (sequences) At(base + i).data->elements.reserve(kSequenceElements);
        pool.push_back(base + i);
    }
    // Each record sits at most once in each list, so these never grow during an update.
    _roots.reserve(Capacity());
    _dead.reserve(Capacity());
    _reclaiming.reserve(Capacity());
    _freeTweens.reserve(Capacity());
    _freeSequences.reserve(Capacity());
}

// Uses up the other pool before growing, so a record of either pool may serve as a tween or a
// sequence. A new record field must be reset here or cleared in Reclaim, or the next tween
// inherits it.
std::uint32_t TweenEngine::Allocate(bool sequence) {
    auto& primary = sequence ? _freeSequences : _freeTweens;
    auto& secondary = sequence ? _freeTweens : _freeSequences;
    if (primary.empty() && secondary.empty()) Grow(sequence);
    auto& pool = primary.empty() ? secondary : primary;
    const std::uint32_t index = pool.back();
    pool.pop_back();

    Record& r = At(index);
    r.generation = NextGeneration();
    r.property = TweenProperty::Float;
    r.ease = _settings.defaultEase;
    r.loopType = LoopType::Restart;
    r.axis = -1;
    r.alive = true;
    r.isSequence = sequence;
    r.paused = r.started = r.entered = r.done = r.nested = false;
    r.realTime = _settings.defaultRealTime;
    r.manual = _settings.defaultUpdateType == UpdateType::Manual;
    r.hasTarget = r.pendingKill = r.pendingComplete = false;
    r.busy = r.inCallback = 0;
    r.shifted = false;
    r.loops = 1;
    r.duration = r.invDuration = r.delay = 0;
    r.lastTime = kTweenBeforeStart;
    std::fill(std::begin(r.from), std::end(r.from), 0.0f);
    std::fill(std::begin(r.change), std::end(r.change), 0.0f);
    r.target = {};
    RecordData& d = *r.data; // callbacks, strings and elements were cleared when it was reclaimed
    std::fill(std::begin(d.end), std::end(d.end), 0.0f);
    d.shift = 0;
    d.parent = kNone;
    d.shiftLoop = 0;
    d.assetKey = -1;
    d.accessor = nullptr;
    d.rotateMode = RotateMode::Fast;
    d.hasFrom = false;
    d.richText = true;
    d.lastTyped = static_cast<std::size_t>(-1);
    d.lastStart = 0;
    d.asleep = d.pausedAsleep = false;
    _roots.push_back(index);
    return index;
}

void TweenEngine::Reclaim() {
    // Records leave the top-level list before they can be reused, so none is listed twice.
    if (_rootsStale) {
        // Killed and newly nested records stay listed until here, which is why loops over _roots
        // test both flags.
        std::erase_if(_roots, [this](std::uint32_t i) {
            const Record& r = At(i);
            return !r.alive || r.nested;
        });
        _rootsStale = false;
    }
    if (_dead.empty()) return;
    // Clearing callbacks runs destructors of their captures; kills they cause wait for the next
    // reclaim (their records may still be listed above).
    _reclaiming.swap(_dead);
    for (std::uint32_t index : _reclaiming) {
        Record& r = At(index);
        r.generation = 0;
        r.setter = nullptr;
        r.data->getter = nullptr;
        r.data->onComplete = nullptr;
        r.data->onKill = nullptr;
        r.data->id.clear();
        r.data->asset.reset();
        r.data->textFrom.clear();
        r.data->textTo.clear();
        r.data->textShown.clear();
        // clear keeps the capacity, which picks the pool on the next line: a tween record that
        // gained elements as a sequence moves to the sequence pool.
        r.data->elements.clear();
        (r.data->elements.capacity() > 0 ? _freeSequences : _freeTweens).push_back(index);
    }
    _reclaiming.clear();
}

// Counts free records, not those in use, so this makes room beyond the tweens already playing.
void TweenEngine::Reserve(int tweens, int sequences) {
    while (static_cast<int>(_freeTweens.size()) < tweens)
        Grow(false);
    while (static_cast<int>(_freeSequences.size()) < sequences)
        Grow(true);
}

// ------------------------------------------------------------------ creation

Tween TweenEngine::Create(TweenDef def) {
    // An asset tween names which value of the asset (assetKey); an object tween names none.
    const bool onAsset = def.property == TweenProperty::Custom && def.assetKey >= 0;
    // The checks below come before Allocate, so a refused definition takes no record and the
    // caller gets an empty handle.
    const bool needsObject = def.property != TweenProperty::Float && !onAsset;
    if (def.property == TweenProperty::Custom &&
        (!def.accessor || !def.accessor->read || !def.accessor->write || def.accessor->count < 1 ||
         def.accessor->count > 4)) {
        LogError(
            "Tween: a target tween needs an accessor that reads and writes 1 to 4 values; no tween was made");
        return {};
    }
    if (def.property == TweenProperty::Text &&
        (!def.accessor || !def.accessor->readText || !def.accessor->writeText)) {
        LogError("Tween: a text tween needs an accessor that reads and writes text; no tween was made");
        return {};
    }
    if (onAsset && !def.asset) {
        LogError("Tween: a material tween needs a material and a property; no tween was made");
        return {};
    }
    if (needsObject && ObjectTable::Lookup(def.target) == nullptr) {
        LogError("Tween: the target of a new tween is missing or destroyed; no tween was made");
        return {};
    }
    if (def.property == TweenProperty::Float && !def.setter) {
        LogError("Tween: a float tween needs a setter; no tween was made");
        return {};
    }

    const std::uint32_t index = Allocate(false);
    Record& r = At(index);
    r.property = def.property;
    r.target = needsObject ? def.target : ObjectId{};
    r.hasTarget = needsObject;
    if (needsObject) LinkTarget(index);
    r.data->asset = std::move(def.asset);
    r.data->assetKey = def.assetKey;
    r.data->accessor = def.accessor;
    r.data->end[0] = def.end.x;
    r.data->end[1] = def.end.y;
    r.data->end[2] = def.end.z;
    r.data->end[3] = def.end.w;
    r.data->hasFrom = def.hasFrom;
    if (def.hasFrom) {
        r.from[0] = def.from.x;
        r.from[1] = def.from.y;
        r.from[2] = def.from.z;
        r.from[3] = def.from.w;
    }
    // Anything but 0, 1 or 2 means the whole vector: an axis of 5 becomes -1.
    r.axis = static_cast<std::int8_t>(def.axis < -1 || def.axis > 2 ? -1 : def.axis);
    r.duration = def.duration > 0 ? def.duration : 0.0f; // NaN and negatives become 0
    // 0.4 seconds gives 2.5. The zero of an instant tween is not used as a factor, because
    // Evaluate tests the duration first.
    r.invDuration = r.duration > 0 ? 1.0f / r.duration : 0.0f;
    r.data->rotateMode = def.rotateMode;
    r.setter = std::move(def.setter);
    r.data->getter = std::move(def.getter);
    r.data->textTo = std::move(def.text);
    r.data->richText = def.richText;
    return HandleOf(index);
}

Tween TweenEngine::NewSequence() {
    return HandleOf(Allocate(true));
}

// ------------------------------------------------------------------ the update

void TweenEngine::OnTweenUpdate() {
    const TimeState& clock = _runtime.Clock();
    Pass(clock.deltaTime, clock.unscaledDeltaTime, false);
}

void TweenEngine::Update(float gameDeltaSeconds, float realDeltaSeconds) {
    Pass(gameDeltaSeconds, realDeltaSeconds, false);
}

void TweenEngine::ManualUpdate(float gameDeltaSeconds, float realDeltaSeconds) {
    Pass(gameDeltaSeconds, realDeltaSeconds, true);
}

// Serves either the Normal or the Manual tweens. The state of each record is read when its turn
// comes, because a callback earlier in the same pass may have changed it.
void TweenEngine::Pass(float gameDelta, float realDelta, bool manual) {
    if (_updating || _callbackDepth > 0) {
        LogError("Tween: an update was asked for from inside a tween update or callback; ignored");
        return;
    }
    PassScope scope(_updating);
    if (!manual) {
        // Only a normal pass moves the clocks that sleeping tweens are measured by, with the same
        // deltas an awake tween would get. The comparison also turns away NaN and negative time.
        if (gameDelta > 0) _gameClock += gameDelta;
        if (realDelta > 0) _realClock += realDelta;
    }
    Reclaim();
    // By index: callbacks may add tweens (they start in this pass) or kill any of them.
    for (std::size_t k = 0; k < _roots.size(); ++k) {
        const std::uint32_t index = _roots[k];
        Record& r = At(index);
        if (!r.alive || r.nested || r.paused || r.manual != manual) continue;
        if (r.hasTarget && ObjectTable::Lookup(r.target) == nullptr) {
            KillTree(index); // never completed: that would write into the dead target
            continue;
        }
        if (!r.started) {
            r.started = true;
            // The first pass moves to time 0 and leaves the delta out, so a long frame cannot
            // swallow the beginning. With a delay of 0.1 the position is -0.1 and a tween writes
            // nothing yet.
            Step(index, 0.0);
            continue;
        }
        const float dt = r.realTime ? realDelta : gameDelta;
        if (!(dt > 0)) continue;
        if (r.isSequence) {
            Step(index, r.lastTime + dt);
            continue;
        }
        const double time = r.lastTime + dt;
        ++r.busy; // a kill asked for by a setter waits for the move to finish
        bool completed = false;
        // For instance, delay 0.1, duration 0.4 and time 0.3 give position 0.2, and 0.2 * 2.5 =
        // 0.5 goes into the ease. Start value and `done` stay as they are on this path.
        if (const double position = time - r.delay;
            InFlight(r.entered, r.loops, r.shifted, position, r.duration)) {
            r.lastTime = time;
            const float eased = engine::Evaluate(r.ease, static_cast<float>(position) * r.invDuration);
            if (r.property == TweenProperty::Float) {
                const float v = r.from[0] + r.change[0] * eased;
                Runtime::Guard([&] { r.setter(v); });
            } else {
                Apply(r, eased, 0);
            }
        } else {
            completed = MoveTween(r, time);
        }
        --r.busy;
        // Comes after busy is lowered: while it is raised, KillRecord would only mark the kill
        // again.
        if (completed || r.pendingKill) Settle(index, completed);
    }
    Reclaim();
}

void TweenEngine::Step(std::uint32_t index, double time) {
    Record& r = At(index);
    ++r.busy;
    const bool completed = MoveTo(index, time, true, index);
    --r.busy;
    if (completed || r.pendingKill) Settle(index, completed);
}

void TweenEngine::Settle(std::uint32_t index, bool completed) {
    Record& r = At(index);
    if (r.pendingKill) { // asked for by a callback or setter during the move
        // A plain kill that arrives in the very move that finishes the tween still counts as
        // completion, so onComplete runs.
        const bool complete = r.pendingComplete || completed;
        r.pendingKill = r.pendingComplete = false;
        KillRecord(index, complete);
        return;
    }
    if (completed) KillRecord(index, true);
}

// A plain tween ignores `events` and `root`; its onComplete is left to the caller, told by the
// result.
bool TweenEngine::MoveTo(std::uint32_t index, double time, bool events, std::uint32_t root) {
    Record& r = At(index);
    if (r.isSequence) return MoveSequence(index, time, events, root);
    return MoveTween(r, time);
}

// Sets an absolute time, forwards or back, and returns true only for the move that reaches the
// end. `time` includes the delay, `position` does not.
bool TweenEngine::MoveTween(Record& r, double time) {
    const double previous = r.lastTime;
    r.lastTime = time;
    double position = time - r.delay;
    const double total = TotalDuration(r.loops, r.duration);
    if (position < 0) {
        // Position 0 puts the start value back; a tween that never got past its delay has nothing
        // to undo.
        if (r.entered && time < previous) Evaluate(r, 0.0, total); // moved back before its start
        r.done = false;
        return false;
    }
    if (!r.entered) {
        // Set on the first move past the delay, so that later moves do not capture the start
        // again.
        r.entered = true;
        Capture(r);
    }
    // A rest shorter than the tolerance counts as the end, and Evaluate then uses t = 1 exactly.
    if (position + kTweenTimeEpsilon >= total) position = total;
    Evaluate(r, position, total);
    if (position >= total) {
        // Moving a finished tween past its end again is not reported twice; a move back clears
        // `done` and allows another completion.
        if (r.done) return false;
        r.done = true;
        return true;
    }
    r.done = false;
    return false;
}

// ------------------------------------------------------------------ evaluation

void TweenEngine::Evaluate(Record& r, double position, double total) {
    int loop = 0;
    float t = 1;
    if (r.duration <= 0 || position >= total) {
        // The end belongs to the last loop at t = 1. With 2 loops of 0.5 at position 1.0, the
        // division below would give loop 2 at t = 0, the start of a third. Under Yoyo the odd loop
        // 1 then turns t into 0, so the tween ends where it began.
        loop = r.loops > 1 ? r.loops - 1 : 0;
    } else if (r.loops == 1) {
        t = static_cast<float>(position) * r.invDuration; // position < duration: float is enough
    } else {
        // position >= 0 here, so truncation is floor (and much cheaper than std::floor).
        const double q = position / r.duration;
        // Position 1.2 with loops of 0.5 gives q = 2.4, so loop 2 at t = 0.4. The whole part is
        // removed in double, so a long-running tween keeps its fraction.
        const auto whole = static_cast<std::int64_t>(q);
        loop = static_cast<int>(whole);
        t = static_cast<float>(q - static_cast<double>(whole));
    }
    // Mirrored before the ease is applied, so the way back runs through the same curve in reverse.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    // Each finished loop adds one whole change: from 10, change 5, loop 2 and eased 0.4 give 10 +
    // 5 * 2.4 = 22.
    float increments = r.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
    if (r.shifted) increments += r.data->shift * NetRuns(r.loopType, r.loops);
    const float eased = engine::Evaluate(r.ease, t);
    if (r.property == TweenProperty::Float) {
        const float v = r.from[0] + r.change[0] * (eased + increments);
        Runtime::Guard([&] { r.setter(v); });
        return;
    }
    Apply(r, eased, increments);
}

// ------------------------------------------------------------------ logging and callbacks

void TweenEngine::LogWarning(std::string_view message) const {
    if (_settings.logLevel <= TweenLogLevel::Warnings) Debug::LogWarning(message);
}

void TweenEngine::LogError(std::string_view message) const {
    if (_settings.logLevel <= TweenLogLevel::ErrorsOnly) Debug::LogError(message);
}

void TweenEngine::Invoke(const TweenCallback& callback) {
    // Calling an empty std::function would throw, so an unset callback is passed over.
    if (callback) Runtime::Guard([&] { callback(); });
}

// `callback` picks which member of the record's data to run; inCallback is a count, so nested runs
// add up.
void TweenEngine::RunCallback(Record& r, TweenCallback RecordData::*callback) {
    ++r.inCallback;
    Invoke(r.data->*callback);
    --r.inCallback;
}

} // namespace engine

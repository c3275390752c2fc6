// Killing, completing, pausing and querying tweens (one by one, by id, by target, all).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenRecord.h"

namespace engine {

// Looks the record up through Find, which also wakes it. A dead handle gives null in silence, a
// nested one gives null and an error naming `operation`.
TweenEngine::Record* TweenEngine::FindRoot(Tween handle, const char* operation) const {
    Record* r = Find(handle);
    if (r && r->nested) {
        LogError(std::string("Tween.") + operation +
                 ": a tween inside a sequence is controlled by its sequence; ignored");
        return nullptr;
    }
    return r;
}

// Derived from lastTime, so a sleeping record must be caught up first. With a duration of 0.5 and
// a position of 1.2 past the delay, 1.2 / 0.5 = 2.4 gives 2 finished loops; with loops at 2 the
// count stays 2 however far the position goes.
int TweenEngine::CompletedLoopsOf(const Record& r) const {
    const double position = r.lastTime - r.delay;
    if (!(position > 0)) return 0;
    // A zero length cannot be divided by, so `done` alone tells whether the loops have been
    // played.
    if (r.duration <= 0) return r.done ? (r.loops < 1 ? 1 : r.loops) : 0;
    const double whole = std::floor(position / r.duration);
    if (r.loops >= 0 && whole >= r.loops) return r.loops < 1 ? 1 : r.loops;
    return static_cast<int>(whole);
}

// Ends one record. Completing moves it to its end if it is not there yet, runs onComplete and then
// leaves the rest to KillTree. A record in the middle of a move is only marked, and Settle calls
// back here when the move is over.
void TweenEngine::KillRecord(std::uint32_t index, bool complete) {
    Record& r = At(index);
    if (!r.alive) return;
    // Callbacks run below, maybe outside an update: no record may be reused until they return.
    struct Depth {
        // A count and not a flag, because a callback may kill further tweens and open this scope
        // again. Pass refuses to run, and so to reclaim, until it is back at zero.
        int& depth;
        explicit Depth(int& d)
            : depth(d) {
            ++depth;
        }
        ~Depth() { --depth; }
    } depth(_callbackDepth);
    if (r.busy > 0) { // it is being moved: finish that first (see Step)
        r.pendingKill = true;
        r.pendingComplete = r.pendingComplete || complete;
        return;
    }
    // CompletedLoopsOf below reads lastTime, which stands still while a record sleeps.
    CatchUp(r);
    if (complete) {
        if (!r.done) {
            // For instance, 1.2 seconds into loops of 0.5 two are finished, so loops becomes 3 and
            // the end lies 0.3 seconds ahead.
            if (r.loops < 0) r.loops = CompletedLoopsOf(r) + 1; // for ever: the current loop is the last
            r.started = true;
            const double end = r.delay + TotalDuration(r.loops, r.duration);
            ++r.busy;
            MoveTo(index, end, true, index);
            --r.busy;
        }
        if (r.alive) { // busy, so that a kill asked for by the callback waits for this one
            ++r.busy;
            RunCallback(r, &RecordData::onComplete);
            --r.busy;
        }
    }
    KillTree(index);
}

// Takes the record and the children of a sequence out of play without moving them. `alive` goes
// false before any callback runs, so a second kill from inside one returns at once. A child's
// onKill runs before that of its sequence.
void TweenEngine::KillTree(std::uint32_t index) {
    Record& r = At(index);
    if (!r.alive) return;
    r.alive = false;
    r.pendingKill = r.pendingComplete = false;
    if (r.hasTarget) UnlinkTarget(index);
    _dead.push_back(index);
    _rootsStale = true;
    if (r.isSequence)
        for (const Element& el : r.data->elements)
            if (el.child != kNone) KillTree(el.child);
    Invoke(r.data->onKill);
}

// ------------------------------------------------------------------ global control

// A sleeping record's clock runs while a caller has not paused it: it is brought up to now
// before that changes.

void TweenEngine::PauseAll() {
    for (std::uint32_t index : _roots) {
        Record& r = At(index);
        if (!r.alive || r.nested) continue;
        SetPaused(r, true);
    }
}

void TweenEngine::PlayAll() {
    for (std::uint32_t index : _roots) {
        Record& r = At(index);
        if (!r.alive || r.nested) continue;
        SetPaused(r, false);
    }
}

void TweenEngine::KillAll(bool complete) {
    // Tweens made by the callbacks that run meanwhile are left alone.
    const std::size_t count = _roots.size();
    for (std::size_t k = 0; k < count; ++k) {
        // Read by index because a callback may append to _roots; dead entries stay listed until
        // Reclaim.
        const std::uint32_t index = _roots[k];
        if (At(index).alive && !At(index).nested) KillRecord(index, complete);
    }
}

// Puts the record at the head of the doubly linked list of its target's slot. The target must be
// stored before this call.
void TweenEngine::LinkTarget(std::uint32_t index) {
    const std::uint32_t slot = At(index).target.index;
    // Growth at least doubles the table: with 8 entries, slot 9 gives 16 and slot 40 gives 41.
    if (slot >= _firstOfSlot.size())
        _firstOfSlot.resize(std::max<std::size_t>(slot + 1, 2 * _firstOfSlot.size()), kNone);
    RecordData& d = *At(index).data;
    d.prevOfSlot = kNone;
    d.nextOfSlot = _firstOfSlot[slot];
    if (d.nextOfSlot != kNone) At(d.nextOfSlot).data->prevOfSlot = index;
    _firstOfSlot[slot] = index;
}

void TweenEngine::UnlinkTarget(std::uint32_t index) {
    RecordData& d = *At(index).data;
    // The slot's head is changed only if it really is this record, so a second unlink changes
    // nothing.
    if (d.prevOfSlot != kNone)
        At(d.prevOfSlot).data->nextOfSlot = d.nextOfSlot;
    else if (At(index).target.index < _firstOfSlot.size() && _firstOfSlot[At(index).target.index] == index)
        _firstOfSlot[At(index).target.index] = d.nextOfSlot;
    if (d.nextOfSlot != kNone) At(d.nextOfSlot).data->prevOfSlot = d.prevOfSlot;
    d.prevOfSlot = d.nextOfSlot = kNone;
}

// Goes through the slot's list instead of all roots. The result also counts a tween in mid-move,
// whose kill has to wait.
int TweenEngine::KillTarget(const Object& target, bool complete) {
    const ObjectId id = target.Id();
    if (id.index >= _firstOfSlot.size()) return 0;
    // Found first, then killed in creation order (as a walk of the roots meets them): the kill
    // callbacks may change the lists, make tweens (left alone) or kill some of these.
    const std::size_t begin = _killing.size();
    for (std::uint32_t index = _firstOfSlot[id.index]; index != kNone; index = At(index).data->nextOfSlot) {
        const Record& r = At(index);
        // The list is chosen by slot index alone, so the whole id is compared as well.
        if (r.alive && !r.nested && r.target == id) _killing.push_back(index);
    }
    std::sort(_killing.begin() + static_cast<std::ptrdiff_t>(begin), _killing.end(),
              [this](std::uint32_t a, std::uint32_t b) { return At(a).generation < At(b).generation; });
    int killed = 0;
    const std::size_t end = _killing.size();
    for (std::size_t k = begin; k < end; ++k) {
        const std::uint32_t index = _killing[k];
        const Record& r = At(index);
        if (!r.alive || r.nested || !r.hasTarget || r.target != id) continue;
        KillRecord(index, complete);
        ++killed;
    }
    // _killing serves nested calls as a stack: each works on the part from its own `begin` and
    // cuts it off here, so a kill callback may call KillTarget again.
    _killing.resize(begin);
    return killed;
}

// Sorts the caller's list in place, then walks the roots once with a binary search for each
// candidate.
int TweenEngine::KillTargets(std::vector<ObjectId>& targets, bool complete) {
    const auto before = [](ObjectId a, ObjectId b) {
        return a.index != b.index ? a.index < b.index : a.generation < b.generation;
    };
    std::sort(targets.begin(), targets.end(), before);
    int killed = 0;
    const std::size_t count = _roots.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _roots[k];
        const Record& r = At(index);
        if (!r.alive || r.nested || !r.hasTarget) continue;
        if (!std::binary_search(targets.begin(), targets.end(), r.target, before)) continue;
        KillRecord(index, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::KillAssetTarget(const void* asset, bool complete) {
    int killed = 0;
    const std::size_t count = _roots.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _roots[k];
        const Record& r = At(index);
        if (!r.alive || r.nested || r.data->asset.get() != asset) continue;
        KillRecord(index, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::Kill(std::string_view id, bool complete) {
    // An empty id means no identifier and would match each tween without one.
    if (id.empty()) return 0;
    int killed = 0;
    const std::size_t count = _roots.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t index = _roots[k];
        const Record& r = At(index);
        if (!r.alive || r.nested || r.data->id != id) continue;
        KillRecord(index, complete);
        ++killed;
    }
    return killed;
}

int TweenEngine::Pause(std::string_view id) {
    if (id.empty()) return 0;
    int paused = 0;
    for (std::uint32_t index : _roots) {
        Record& r = At(index);
        if (!r.alive || r.nested || r.data->id != id) continue;
        SetPaused(r, true);
        ++paused;
    }
    return paused;
}

int TweenEngine::Play(std::string_view id) {
    if (id.empty()) return 0;
    int played = 0;
    for (std::uint32_t index : _roots) {
        Record& r = At(index);
        if (!r.alive || r.nested || r.data->id != id) continue;
        SetPaused(r, false);
        ++played;
    }
    return played;
}

// Adds the time slept to lastTime without writing a value to the target. Slept at 10, clock now at
// 12.5, lastTime 3: it becomes 5.5.
void TweenEngine::CatchUp(Record& r) const {
    RecordData& d = *r.data;
    if (!d.asleep) return;
    const double now = r.realTime ? _realClock : _gameClock;
    if (!d.pausedAsleep) r.lastTime += now - d.sleptAt;
    // Moved on even when paused: the paused stretch is dropped, and a second call adds nothing
    // twice.
    d.sleptAt = now;
}

// Gives `paused`, which sleep had taken over, the state the caller last asked for.
void TweenEngine::Wake(Record& r) const {
    if (!r.data->asleep) return;
    CatchUp(r);
    r.paused = r.data->pausedAsleep;
    r.data->asleep = false;
}

void TweenEngine::SetPaused(Record& r, bool paused) const {
    if (!r.data->asleep) {
        r.paused = paused;
        return;
    }
    // Time up to now is settled under the old state first. `paused` itself stays true so that the
    // updates still skip the record; only the state to wake into changes.
    CatchUp(r);
    r.data->pausedAsleep = paused;
}

// Takes qualifying endless tweens out of the update. The clocks alone then carry their time, and
// CatchUp turns it into a position later.
int TweenEngine::SleepTarget(const Object& target) {
    const ObjectId id = target.Id();
    if (id.index >= _firstOfSlot.size()) return 0;
    if (_updating || _callbackDepth > 0) {
        LogError("Tween: SleepTarget was asked for from inside a tween update or callback; ignored");
        return 0;
    }
    int slept = 0;
    for (std::uint32_t index = _firstOfSlot[id.index]; index != kNone; index = At(index).data->nextOfSlot) {
        Record& r = At(index);
        // Only a tween with nothing left to happen but its value: no end, no delay, no callback
        // of a sequence, no first move still to capture from.
        if (!r.alive || r.paused || r.target != id || r.nested || r.isSequence || r.manual || r.loops >= 0 ||
            !r.started || !r.entered || r.busy > 0)
            continue;
        r.paused = true; // the updates skip it
        r.data->asleep = true;
        r.data->pausedAsleep = false;
        // A sleeper has `paused` set, so a second SleepTarget passes it over and keeps this start
        // time. Manual tweens are left out above because a manual pass does not move these clocks.
        r.data->sleptAt = r.realTime ? _realClock : _gameClock;
        ++slept;
    }
    return slept;
}

int TweenEngine::WakeTarget(const Object& target) {
    const ObjectId id = target.Id();
    if (id.index >= _firstOfSlot.size()) return 0;
    if (_updating || _callbackDepth > 0) {
        LogError("Tween: WakeTarget was asked for from inside a tween update or callback; ignored");
        return 0;
    }
    int woken = 0;
    for (std::uint32_t index = _firstOfSlot[id.index]; index != kNone; index = At(index).data->nextOfSlot) {
        Record& r = At(index);
        if (!r.alive || !r.data->asleep || r.target != id) continue;
        Wake(r);
        ++woken;
    }
    return woken;
}

bool TweenEngine::IsTweening(const Object& target) const {
    const ObjectId id = target.Id();
    for (std::uint32_t index : _roots) {
        const Record& r = At(index);
        if (r.alive && !r.nested && r.hasTarget && r.target == id) return true;
    }
    return false;
}

// Counts nested tweens as well, since it goes through the records and not through _roots.
int TweenEngine::ActiveCount() const {
    int count = 0;
    for (const auto& chunk : _chunks)
        for (const Record& r : chunk->records)
            if (r.alive) ++count;
    return count;
}

int TweenEngine::PlayingCount() const {
    int count = 0;
    for (std::uint32_t index : _roots) {
        const Record& r = At(index);
        // Sleep sets `paused`, so a sleeper counts as playing unless the caller paused it.
        if (r.alive && !r.nested && (!r.paused || (r.data->asleep && !r.data->pausedAsleep))) ++count;
    }
    return count;
}

// Checks the bookkeeping: each record is either alive with a generation or in exactly one of the
// free and dead lists.
bool TweenEngine::Validate() const {
    const std::size_t n = Capacity();
    std::vector<bool> pooled(n, false);
    const auto take = [&](const std::vector<std::uint32_t>& list, bool free) {
        for (std::uint32_t i : list) {
            if (i >= n || pooled[i]) return false;
            pooled[i] = true;
            const Record& r = At(i);
            // Dead records keep their generation until Reclaim sets it to zero.
            if (r.alive || (free && r.generation != 0)) return false;
        }
        return true;
    };
    if (!take(_freeTweens, true) || !take(_freeSequences, true) || !take(_dead, false) ||
        !_reclaiming.empty())
        return false;
    for (std::uint32_t i = 0; i < n; ++i) {
        const Record& r = At(i);
        if (!pooled[i] && (!r.alive || r.generation == 0)) return false; // neither live nor pooled: lost
    }
    return std::all_of(_roots.begin(), _roots.end(), [&](std::uint32_t i) { return i < n; });
}

} // namespace engine

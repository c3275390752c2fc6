// Sequences: building them and moving their playhead.
//
// A sequence's playhead moves from its last local time to a new one. Going forward it visits
// its elements in the order they were added: a callback runs when the playhead passes its
// position (half-open: after the last position, up to and including the new one), a child is
// moved to its own local time when its span meets the stretch passed, and a child that
// reaches its end runs its OnComplete. Each loop replays the children from their start:
// restart loops first put them back to their start values (last element first, so the first
// one wins), yoyo loops play the second half backwards, incremental loops shift every child by
// its change. Moving backwards (the backward half of a yoyo parent) runs no callbacks.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/tween/TweenEngine.h"
#include "platform/tween/TweenRecord.h"

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Loop index and time within that loop of a sequence at `position` (delay excluded).
void Map(double loopLength, int loops, double position, int& loop, double& local) {
    const double total = TotalDuration(loops, static_cast<float>(loopLength));
    if (position >= total) {
        loop = (loops < 1 ? 1 : loops) - 1;
        local = loopLength;
        return;
    }
    const double whole = std::floor(position / loopLength);
    loop = static_cast<int>(whole);
    local = std::clamp(position - whole * loopLength, 0.0, loopLength);
}

} // namespace

bool TweenEngine::Aborted(std::uint32_t root) const {
    const Record& r = At(root);
    return !r.alive || (r.pendingKill && !r.pendingComplete);
}

bool TweenEngine::MoveSequence(std::uint32_t index, double time, bool events, std::uint32_t root) {
    Record& s = At(index);
    const double previous = s.lastTime;
    if (time == previous) return false;
    s.lastTime = time;
    const double length = s.duration;
    const double total = TotalDuration(s.loops, s.duration);
    double position = time - s.delay;
    const double previousPosition = previous - s.delay;

    if (time < previous) { // backwards, silently
        s.done = false;
        if (!s.entered) return false;
        if (position <= 0 || length <= 0) {
            Rewind(index);
            return false;
        }
        int fromLoop = 0, toLoop = 0;
        double from = 0, to = 0;
        Map(length, s.loops, std::min(previousPosition, total), fromLoop, from);
        Map(length, s.loops, position, toLoop, to);
        if (fromLoop == toLoop) {
            Within(index, toLoop, from, to, false, root);
            return false;
        }
        Rewind(index); // across loops: replay silently from the start
        return MoveSequence(index, time, false, root);
    }

    if (position < 0) return false;
    if (position + kTweenTimeEpsilon >= total) position = total;
    s.entered = true;
    if (length <= 0) { // an empty or zero-length sequence runs everything at once
        if (previousPosition >= 0) return false;
        const int runs = s.loops < 1 ? 1 : s.loops;
        for (int k = 0; k < runs; ++k) {
            EnterLoop(index, k);
            if (!Within(index, k, kTweenBeforeStart, 0, events, root)) return false;
        }
        s.done = true;
        return true;
    }

    int fromLoop = 0;
    double from = kTweenBeforeStart;
    if (previousPosition < 0)
        EnterLoop(index, 0);
    else
        Map(length, s.loops, previousPosition, fromLoop, from);
    int toLoop = 0;
    double to = 0;
    Map(length, s.loops, position, toLoop, to);
    for (int k = fromLoop; k <= toLoop; ++k) {
        if (k > fromLoop) EnterLoop(index, k);
        const double a = k == fromLoop ? from : kTweenBeforeStart;
        const double b = k == toLoop ? to : length;
        if (!Within(index, k, a, b, events, root)) return false;
    }
    if (position >= total && !s.done) {
        s.done = true;
        return true;
    }
    return false;
}

bool TweenEngine::Within(std::uint32_t index, int loop, double from, double to, bool events,
                         std::uint32_t root) {
    Record& s = At(index);
    const bool mirrored = s.loopType == LoopType::Yoyo && (loop & 1);
    const double length = s.duration;
    // Positions on the sequence's own timeline; a mirrored loop is entered from its end.
    const double a = mirrored ? (from == kTweenBeforeStart ? kInfinity : length - from) : from;
    const double b = mirrored ? length - to : to;
    // The sequence is locked once it has moved, so its element list stays put while callbacks
    // run; the records live in stable chunks.
    const std::size_t count = s.data->elements.size();
    if (a <= b) {
        for (std::size_t i = 0; i < count; ++i) {
            const Element& el = s.data->elements[i];
            if (el.child == kNone) {
                if (events && a < el.start && el.start <= b) {
                    Invoke(el.callback);
                    if (Aborted(root)) return false;
                }
                continue;
            }
            const double end = el.start + el.duration;
            if (b < el.start || a >= end) continue;
            const double local = std::clamp(b - el.start, 0.0, el.duration);
            if (MoveTo(el.child, local, events, root) && events) {
                RunCallback(At(el.child), &RecordData::onComplete);
                if (Aborted(root)) return false;
            }
        }
    } else {
        for (std::size_t i = count; i-- > 0;) {
            const Element& el = s.data->elements[i];
            if (el.child == kNone) continue;
            if (el.start > a || el.start + el.duration < b) continue;
            MoveTo(el.child, std::clamp(b - el.start, 0.0, el.duration), false, root);
        }
    }
    return true;
}

void TweenEngine::EnterLoop(std::uint32_t index, int loop) {
    Record& s = At(index);
    if (loop > 0 && s.loopType == LoopType::Restart) {
        for (std::size_t i = s.data->elements.size(); i-- > 0;)
            if (s.data->elements[i].child != kNone) Rewind(s.data->elements[i].child);
    }
    if (s.loopType == LoopType::Incremental && s.data->shiftLoop != loop) {
        s.data->shiftLoop = loop;
        PropagateShift(index);
    }
    if (s.loopType == LoopType::Yoyo && (loop & 1)) return; // played backwards from where they are
    for (const Element& el : s.data->elements) {
        if (el.child == kNone) continue;
        Record& c = At(el.child);
        c.lastTime = kTweenBeforeStart; // each loop replays its children from their start
        c.done = false;
    }
}

void TweenEngine::Rewind(std::uint32_t index) {
    Record& r = At(index);
    if (r.entered) {
        if (!r.isSequence) {
            Evaluate(r, 0.0, TotalDuration(r.loops, r.duration));
        } else {
            if (r.loopType == LoopType::Incremental && r.data->shiftLoop != 0) {
                r.data->shiftLoop = 0;
                PropagateShift(index);
            }
            for (std::size_t i = r.data->elements.size(); i-- > 0;)
                if (r.data->elements[i].child != kNone) Rewind(r.data->elements[i].child);
        }
    }
    r.lastTime = kTweenBeforeStart;
    r.done = false;
}

void TweenEngine::PropagateShift(std::uint32_t index) {
    const Record& s = At(index);
    const float runs = s.data->shift * NetRuns(s.loopType, s.loops) +
                       (s.loopType == LoopType::Incremental ? static_cast<float>(s.data->shiftLoop) : 0.0f);
    for (const Element& el : s.data->elements) {
        if (el.child == kNone) continue;
        At(el.child).data->shift = runs;
        At(el.child).shifted = runs != 0;
        if (At(el.child).isSequence) PropagateShift(el.child);
    }
}

// ------------------------------------------------------------------ building

TweenEngine::Record* TweenEngine::FindOpenSequence(Tween handle, const char* operation) const {
    Record* s = Find(handle);
    if (!s) return nullptr; // a dead handle does nothing
    if (!s->isSequence) {
        LogError(std::string("Tween.") + operation + ": the handle is not a sequence; ignored");
        return nullptr;
    }
    if (s->started || s->entered || s->nested) {
        LogError(
            std::string("Tween.") + operation +
            ": the sequence has started or is inside another sequence and can no longer change; ignored");
        return nullptr;
    }
    return s;
}

void TweenEngine::AddChild(Tween sequence, Tween child, Placement where, double at, const char* operation) {
    Record* s = FindOpenSequence(sequence, operation);
    if (!s) return;
    Record* c = Find(child);
    if (!c) {
        LogError(std::string("Tween.") + operation + ": the tween to add is not alive; ignored");
        return;
    }
    if (c == s || c->nested || c->started || c->entered) {
        LogError(std::string("Tween.") + operation +
                 ": the tween to add is this sequence, already inside one, or already started; ignored");
        return;
    }
    if (c->loops < 0) {
        LogWarning(std::string("Tween.") + operation +
                   ": a tween looping for ever plays once inside a sequence");
        c->loops = 1;
    }
    const double length = c->delay + TotalDuration(c->loops, c->duration);
    double start = 0;
    switch (where) {
    case Placement::Append:
        start = s->duration;
        break;
    case Placement::Join:
        start = s->data->lastStart;
        break;
    case Placement::Insert:
        start = std::max(0.0, at);
        break;
    case Placement::Prepend:
        for (Element& el : s->data->elements)
            el.start += length;
        break;
    }
    c->nested = true;
    _rootsStale = true;
    c->data->parent = sequence._index;
    c->paused = false;
    Element element{start, length, child._index, {}};
    if (where == Placement::Prepend) {
        s->data->elements.insert(s->data->elements.begin(), std::move(element));
        s->duration += static_cast<float>(length);
    } else {
        s->data->elements.push_back(std::move(element));
        s->duration = std::max(s->duration, static_cast<float>(start + length));
    }
    s->data->lastStart = start;
}

void TweenEngine::AddCallback(Tween sequence, TweenCallback callback, Placement where, double at,
                              const char* operation) {
    Record* s = FindOpenSequence(sequence, operation);
    if (!s) return;
    const double position =
        where == Placement::Prepend ? 0.0 : (where == Placement::Insert ? std::max(0.0, at) : s->duration);
    Element element{position, 0.0, kNone, std::move(callback)};
    if (where == Placement::Prepend)
        s->data->elements.insert(s->data->elements.begin(), std::move(element));
    else
        s->data->elements.push_back(std::move(element));
    s->duration = std::max(s->duration, static_cast<float>(position));
    s->data->lastStart = position;
}

void TweenEngine::AddInterval(Tween sequence, double seconds, bool prepend, const char* operation) {
    Record* s = FindOpenSequence(sequence, operation);
    if (!s) return;
    const double length = seconds > 0 ? seconds : 0.0;
    if (prepend) {
        for (Element& el : s->data->elements)
            el.start += length;
        s->data->lastStart = 0;
    } else {
        s->data->lastStart = s->duration;
    }
    s->duration += static_cast<float>(length);
}

} // namespace engine

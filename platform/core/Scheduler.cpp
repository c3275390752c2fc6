/*
 * Resumes suspended routines and fires named delayed calls for components, once per frame pass or
 * physics step. Each entry is a record in one of two vectors, and its owner carries a count of its
 * live entries so that lookups for idle components end early. Stopping, cancelling or finishing
 * only flags a record; Compact erases flagged ones when the outermost pass ends, so indices stay
 * valid while user code runs. That code can grow the vectors, so references into them must not be
 * kept across a call or resume.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {
const TimeState& Clock() {
    return Runtime::Current().Clock();
}

// A routine that ended by an exception has it logged, as the frame loop does for callbacks.
void LogError(Routine::Handle h) {
    if (!h.promise().error) return;
    try {
        std::rethrow_exception(h.promise().error);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown exception in a routine");
    }
}
} // namespace

Scheduler::Scheduler() {
    // Every short-lived effect and shot schedules its own end: a list grown one doubling at a
    // time would allocate again and again through a session's first runs.
    _invokes.reserve(kInitialInvokes);
    _routines.reserve(kInitialRoutines);
}

Scheduler::~Scheduler() {
    // Records that ended normally or were stopped have an empty handle by now, so only frames
    // still suspended are destroyed.
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
}

// Takes the coroutine frame over from `routine`. One that has already run to its end gets no
// record: its error is logged, its frame is destroyed and the caller receives an empty handle.
RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (h.done()) {
        LogError(h);
        h.destroy();
        return {};
    }
    std::size_t index = Adopt(owner, h, 0);
    // Returns the id, not the index, because Compact shifts records. Ids are not reused, so an old
    // handle matches nothing.
    return RoutineHandle{_routines[index].id};
}

std::size_t Scheduler::Adopt(Component& owner, Routine::Handle handle, std::uint64_t parent) {
    RoutineRecord rec;
    rec.handle = handle;
    rec.owner = &owner;
    rec.id = _nextId++;
    rec.parent = parent;
    _routines.push_back(rec);
    ++owner._routines;
    std::size_t index = _routines.size() - 1;
    // The routine may already be suspended on a child. Adopt and AdoptChild call each other until
    // the whole chain of awaited routines has records, each parent placed before its child.
    AdoptChild(index);
    return index;
}

// A routine that suspended on another routine hands the child over to be scheduled itself.
void Scheduler::AdoptChild(std::size_t index) {
    auto& p = _routines[index].handle.promise();
    if (p.wait != WaitKind::Routine || !p.child) return;
    Routine::Handle child = std::exchange(p.child, {});
    if (child.done()) {
        child.destroy();
        p.wait = WaitKind::NextFrame; // resume on the next pass
        return;
    }
    // Copied out first because Adopt appends to _routines and may move the records. `p` stays
    // valid, since the promise lives in the coroutine frame.
    const std::uint64_t parentId = _routines[index].id;
    Component& owner = *_routines[index].owner;
    std::size_t childIndex = Adopt(owner, child, parentId);
    _routines[index].waitingOn = _routines[childIndex].id;
}

bool Scheduler::Due(const RoutineRecord& r) const {
    const auto& p = r.handle.promise();
    const TimeState& clock = Clock();
    // A routine suspended in frame 10 is not resumed before frame 11, even if its deadline has
    // already passed.
    const bool laterFrame = clock.frameCount > p.suspendFrame;
    switch (p.wait) {
    case WaitKind::None:
        return false;
    case WaitKind::NextFrame:
        return laterFrame;
    case WaitKind::GameSeconds:
        return laterFrame && clock.time >= p.deadline;
    case WaitKind::RealSeconds:
        return laterFrame && clock.unscaledTime >= p.deadline;
    case WaitKind::Until:
        // An empty predicate counts as true.
        return laterFrame && (!p.until || p.until());
    case WaitKind::Routine:
        // Finish zeroes waitingOn when the child ends. The parent's record comes before the
        // child's, so a child ending in a frame pass wakes its parent in the next one.
        return r.waitingOn == 0;
    case WaitKind::PhysicsStep:
        // Only RunPhysicsStep resumes these.
        return false;
    }
    return false;
}

void Scheduler::Resume(std::size_t index) {
    _routines[index].handle.promise().wait = WaitKind::None;
    // While this is set, nested passes skip the routine and Finish leaves its frame alone, because
    // a coroutine must not be destroyed while it executes.
    _routines[index].running = true;
    Routine::Handle h = _routines[index].handle;
    h.resume();
    // The vector may have grown while the routine ran.
    RoutineRecord& rec = _routines[index];
    rec.running = false;
    if (rec.finished) { // stopped while running
        if (rec.handle) rec.handle.destroy();
        rec.handle = {};
        return;
    }
    if (h.done()) {
        // Logged before Finish, which destroys the frame holding the error.
        LogError(h);
        Finish(index);
        return;
    }
    AdoptChild(index);
}

// The routine ended (returned or was stopped): release the frame and wake a waiting parent.
void Scheduler::Finish(std::size_t index) {
    RoutineRecord& rec = _routines[index];
    if (rec.finished) return;
    rec.finished = true;
    // The owner is null once StopAll has detached it.
    if (rec.owner && rec.owner->_routines > 0) --rec.owner->_routines;
    const std::uint64_t id = rec.id;
    const std::uint64_t parent = rec.parent;
    if (!rec.running && rec.handle) {
        rec.handle.destroy();
        rec.handle = {};
    }
    _needsCompact = true;
    if (parent != 0) {
        for (auto& other : _routines)
            if (other.id == parent && other.waitingOn == id) other.waitingOn = 0;
    }
}

// Stops a routine and, recursively, what it awaits: if 5 awaits 6 and 6 awaits 7, stopping 5 also
// stops 6 and 7. Finish erases nothing, so the loop index stays valid.
void Scheduler::StopRecord(std::size_t index) {
    if (_routines[index].finished) return;
    const std::uint64_t id = _routines[index].id;
    _routines[index].parent = 0; // a stopped child does not wake its parent
    Finish(index);
    // Children awaited by a stopped routine are stopped with it.
    for (std::size_t i = 0; i < _routines.size(); ++i)
        if (!_routines[i].finished && _routines[i].parent == id) StopRecord(i);
}

void Scheduler::Stop(Component& owner, RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        // The owner must match too, so a component cannot stop another's routine through its
        // handle.
        if (_routines[i].id == handle.id && _routines[i].owner == &owner) {
            StopRecord(i);
            return;
        }
    }
}

void Scheduler::StopAll(Component& owner) {
    if (owner._routines != 0) {
        for (std::size_t i = 0; i < _routines.size(); ++i)
            if (_routines[i].owner == &owner && !_routines[i].finished) StopRecord(i);
    }
    // Runs even when the count is zero: finished records may await Compact and still point at the
    // owner.
    for (auto& r : _routines)
        if (r.owner == &owner) r.owner = nullptr;
}

void Scheduler::Schedule(Component& owner, std::string name, float delay, float repeat,
                         std::function<void()> fn) {
    const TimeState& clock = Clock();
    InvokeRecord rec;
    rec.owner = &owner;
    rec.name = std::move(name);
    rec.fn = std::move(fn);
    // Due times are in game time: at 12.0 with a delay of 1.5 the call is due at 13.5. The frame
    // stored next makes a zero delay wait for the next frame.
    rec.due = clock.time + delay;
    rec.frame = clock.frameCount;
    rec.repeat = repeat;
    _invokes.push_back(std::move(rec));
    ++owner._invokes;
}

void Scheduler::Cancel(Component& owner, std::string_view name) {
    if (owner._invokes == 0) return;
    // Goes through the whole list, since several calls may share a name.
    for (auto& r : _invokes) {
        if (!r.cancelled && r.owner == &owner && r.name == name) {
            r.cancelled = true;
            --owner._invokes;
            _needsCompact = true;
        }
    }
}

void Scheduler::CancelAll(Component& owner) {
    if (owner._invokes == 0) return;
    for (auto& r : _invokes) {
        if (!r.cancelled && r.owner == &owner) {
            r.cancelled = true;
            _needsCompact = true;
        }
    }
    owner._invokes = 0;
}

bool Scheduler::IsScheduled(const Component& owner, std::string_view name) const {
    if (owner._invokes == 0) return false;
    for (const auto& r : _invokes)
        if (!r.cancelled && r.owner == &owner && r.name == name) return true;
    return false;
}

void Scheduler::RunFrame() {
    ++_passDepth;
    const TimeState& clock = Clock();
    // The count is fixed here, so calls scheduled by the callbacks wait for a later pass.
    const std::size_t invokes = _invokes.size();
    for (std::size_t i = 0; i < invokes; ++i) {
        InvokeRecord& rec = _invokes[i];
        if (rec.cancelled || clock.frameCount <= rec.frame || clock.time < rec.due) continue;
        std::function<void()> fn;
        if (rec.repeat > 0) {
            // Advances from the due time, not from now, so the rhythm does not drift. With due 2.0
            // and repeat 0.5, a frame at 2.7 fires once and sets due to 2.5; the next frame fires
            // again to catch up.
            rec.due += rec.repeat;
            rec.frame = clock.frameCount;
            // Copied because the callback may schedule more calls and move the record it came
            // from.
            fn = rec.fn;
        } else {
            // Flagged before the call, so inside it IsScheduled no longer counts this entry and
            // the callback can schedule the same name afresh.
            rec.cancelled = true;
            if (rec.owner && rec.owner->_invokes > 0) --rec.owner->_invokes;
            fn = std::move(rec.fn);
            _needsCompact = true;
        }
        Runtime::Guard(fn);
    }
    const std::size_t routines = _routines.size();
    for (std::size_t i = 0; i < routines; ++i) {
        if (_routines[i].finished || _routines[i].running) continue;
        if (Due(_routines[i])) Resume(i);
    }
    --_passDepth;
    // A nested pass must not compact, as the outer loops still hold indices and counts.
    if (_passDepth == 0 && _needsCompact) Compact();
}

// Works like the routine half of RunFrame, but compares suspendFrame with the physics step count:
// a routine suspended in step 40 resumes in step 41 at the earliest.
void Scheduler::RunPhysicsStep() {
    ++_passDepth;
    const std::size_t routines = _routines.size();
    for (std::size_t i = 0; i < routines; ++i) {
        if (_routines[i].finished || _routines[i].running) continue;
        const auto& p = _routines[i].handle.promise();
        // A routine that suspended in this very step waits for the next one.
        if (p.wait == WaitKind::PhysicsStep && Clock().physicsStepCount > p.suspendFrame) Resume(i);
    }
    --_passDepth;
    if (_passDepth == 0 && _needsCompact) Compact();
}

void Scheduler::Compact() {
    _needsCompact = false;
    // erase_if keeps the order of the remaining records, so parents stay ahead of their children.
    std::erase_if(_routines, [](const RoutineRecord& r) { return r.finished && !r.running; });
    std::erase_if(_invokes, [](const InvokeRecord& r) { return r.cancelled; });
}

std::size_t Scheduler::RoutineCount() const {
    // Leaves out finished records that Compact has yet to erase.
    return static_cast<std::size_t>(std::count_if(_routines.begin(), _routines.end(),
                                                  [](const RoutineRecord& r) { return !r.finished; }));
}

std::size_t Scheduler::InvokeCount() const {
    return static_cast<std::size_t>(
        std::count_if(_invokes.begin(), _invokes.end(), [](const InvokeRecord& r) { return !r.cancelled; }));
}

} // namespace engine

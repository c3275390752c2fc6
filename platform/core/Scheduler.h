// Scheduler: the routines and named scheduled calls of one runtime (engine-internal; components
// reach it through StartRoutine / Invoke).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class Component;

class Scheduler {
public:
    /// Room for this many scheduled calls and routines at once from the start (more grow the
    /// lists, which keep their peak).
    static constexpr std::size_t kInitialInvokes = 256;
    static constexpr std::size_t kInitialRoutines = 64;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(Component& owner, RoutineHandle handle);
    void StopAll(Component& owner);

    void Schedule(Component& owner, std::string name, float delay, float repeat, std::function<void()> fn);
    void Cancel(Component& owner, std::string_view name);
    void CancelAll(Component& owner);
    [[nodiscard]] bool IsScheduled(const Component& owner, std::string_view name) const;

    /// Phase 6: due scheduled calls, then due routines.
    void RunFrame();
    /// Phase 4: routines waiting for the physics step.
    void RunPhysicsStep();

    [[nodiscard]] std::size_t RoutineCount() const;
    [[nodiscard]] std::size_t InvokeCount() const;

private:
    struct RoutineRecord {
        Routine::Handle handle;
        Component* owner = nullptr; // cleared by StopAll before the owner dies
        std::uint64_t id = 0;
        std::uint64_t parent = 0;    // routine awaiting this one, 0 = none
        std::uint64_t waitingOn = 0; // child this one awaits
        bool running = false;
        bool finished = false;
    };
    struct InvokeRecord {
        Component* owner = nullptr;
        std::string name;
        std::function<void()> fn;
        double due = 0;
        std::uint64_t frame = 0;
        float repeat = 0;
        bool cancelled = false;
    };

    std::size_t Adopt(Component& owner, Routine::Handle handle, std::uint64_t parent);
    void AdoptChild(std::size_t index);
    void Resume(std::size_t index);
    void Finish(std::size_t index);
    void StopRecord(std::size_t index);
    void Compact();
    bool Due(const RoutineRecord& r) const;

    std::vector<RoutineRecord> _routines;
    std::vector<InvokeRecord> _invokes;
    std::uint64_t _nextId = 1;
    int _passDepth = 0;
    bool _needsCompact = false;
};

} // namespace engine

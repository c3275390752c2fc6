/*
 * Runs the framework's initialisers once per runtime, with a service slot as the flag:
 * LoadAutoLoadableObjects fills it and HasLoaded reads it.
 */
#include "framework/AutoLoader.h"

#include <type_traits>

#include "framework/ApplicationManagerLoader.h"
#include "framework/IAutoLoadable.h"
#include "framework/PoolsManager.h"
#include "framework/ScriptableManager.h"
#include "framework/TweenManager.h"
#include "platform/core/Runtime.h"

namespace Torvane::Core {
namespace {

// Marks, through its service slot, a runtime whose services are up.
struct LoadedMark {};

// One static mark can serve every runtime, since only a non-null slot matters, not what it points
// to.
LoadedMark& Mark() {
    static LoadedMark mark;
    return mark;
}

template <class... Services>
void InitializeInOrder() {
    // The comma fold below runs left to right, so the order of the template arguments is the
    // start-up order.
    static_assert((std::is_base_of_v<IAutoLoadable, Services> && ...), "only auto-loadable services go here");
    (Services::Initialize(), ...);
}

} // namespace

void AutoLoader::LoadAutoLoadableObjects() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (runtime.GetService<LoadedMark>()) return;
    runtime.SetService<LoadedMark>(&Mark()); // before running: an initialiser runs at most once
    InitializeInOrder<Scriptable::ScriptableManager, Pool::PoolsManager, ApplicationManagerLoader,
                      TweenManager>();
}

// Answers false when there is no runtime, and already true while the initialisers are still
// running.
bool AutoLoader::HasLoaded() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    return runtime && runtime->GetService<LoadedMark>() != nullptr;
}

} // namespace Torvane::Core

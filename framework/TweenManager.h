// TweenManager: the auto-loaded service that configures the tween engine once and pauses or
// plays every tween when the application is paused or resumed.
//
// The tween engine itself is a runtime service made by the app (or test) before the start-up
// hook runs; see platform/tween/TweenEngine.h.
#pragma once

#include "framework/IAutoLoadable.h"

namespace Torvane::Core {

class TweenManager : public IAutoLoadable {
public:
    /// Subscribe(), then InitializeTweenEngine(). Run by AutoLoader.
    static void Initialize();

private:
    static void Subscribe();
    static void InitializeTweenEngine();
    static void OnApplicationPaused();
    static void OnApplicationResumed();
};

} // namespace Torvane::Core

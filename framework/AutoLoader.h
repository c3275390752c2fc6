// AutoLoader: the start-up hook that brings up the framework's process-wide services before
// the first scene, in this order: ScriptableManager (auto-loaded settings assets),
// PoolsManager (element pools), ApplicationManagerLoader (the persistent "ApplicationManager"
// object), TweenManager (tween engine settings, pause and resume of all tweens).
//
// There is no run-time discovery of marker classes: the ordered list lives in AutoLoader.cpp
// and is checked at compile time to hold IAutoLoadable classes only.
//
// Once per runtime: the hook marks the runtime it ran for (a service slot), so calling it
// again does nothing. The game has one runtime, so this is once per process; a test process
// makes a fresh runtime per test, and calling the hook in each test brings the services up
// again for that runtime (each initialiser starts from empty state). The app calls it after
// creating the runtime's services (the tween engine first) and before loading the first scene.
#pragma once

namespace Torvane::Core {

class AutoLoader {
public:
    /// Runs every static initialiser in order (no errors are caught).
    static void LoadAutoLoadableObjects();
    /// Whether the hook ran for the current runtime.
    [[nodiscard]] static bool HasLoaded();
};

} // namespace Torvane::Core

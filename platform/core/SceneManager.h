// SceneManager: scenes are named builders registered once per process (the build's scene
// list); loading one replaces the objects of the current scene.
//
// Load order: every object not marked to survive scene loads is destroyed; the runtime's
// scene-building hook runs with the scene's name (Runtime::SetSceneBuildingHook); the builder
// creates the new objects (their Awake / OnEnable run when the whole build is done); the
// scene-loaded listeners are told; Start runs at the next frame. A load asked for during a
// frame happens at the end of that frame; outside a frame, at once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneManager {
public:
    using Builder = std::function<void()>;

    /// Registers (or replaces) the scene `name`.
    static void Register(std::string name, Builder builder);
    [[nodiscard]] static bool HasScene(std::string_view name);
    [[nodiscard]] static std::vector<std::string> SceneNames();
    /// Loads `name` (see above). An unknown name is logged and changes nothing.
    static void LoadScene(std::string_view name);
    /// Loads at once, whatever the phase (the runtime uses this at the end of a frame).
    static void LoadSceneNow(std::string_view name);
    [[nodiscard]] static const std::string& ActiveSceneName();
    /// Called after each load with the scene's name; returns an id for removal.
    static int AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    static void RemoveSceneLoadedListener(int id);
    /// Forgets every registered scene (tests).
    static void ClearRegistry();
};

} // namespace engine

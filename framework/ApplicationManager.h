// ApplicationManager: the persistent component that turns the engine's scene-loaded, focus and
// pause notifications into the hub events SceneLoaded, ApplicationPaused and
// ApplicationResumed. ApplicationManagerLoader creates its object once, before the first scene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Torvane::Core {

class ApplicationManager : public engine::Component {
public:
    /// When true, pausing sets the time scale to 0 and resuming sets it to 1 (the game leaves
    /// it false).
    bool isNeedToChangeTimeScale = false;

    /// Survives scene loads and listens for them.
    void Awake() override;
    void OnDestroy() override;
    /// Raises SceneLoaded (after the scene's creation steps, before its first-active steps).
    void OnSceneLoaded(const std::string& scene);
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;

private:
    int _sceneLoadedListener = 0;
};

} // namespace Torvane::Core

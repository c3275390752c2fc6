/*
 * Relays engine notifications to the hub events. Awake keeps the object across scene loads and
 * registers a scene listener, whose id OnDestroy needs to remove it again; focus and pause arrive
 * through overrides.
 */
#include "framework/ApplicationManager.h"

#include "framework/Events.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace Torvane::Core {

void ApplicationManager::Awake() {
    engine::DontDestroyOnLoad(GetGameObject());
    _sceneLoadedListener = engine::SceneManager::AddSceneLoadedListener(
        [self = engine::Ref<ApplicationManager>(this)](const std::string& scene) {
            // The weak Ref makes a late call do nothing once the component is gone.
            if (self) self->OnSceneLoaded(scene);
        });
}

void ApplicationManager::OnDestroy() {
    engine::SceneManager::RemoveSceneLoadedListener(_sceneLoadedListener);
}

void ApplicationManager::OnSceneLoaded(const std::string& /*scene*/) {
    Events::SceneLoaded.Call();
}

void ApplicationManager::OnApplicationFocus(bool focus) {
    if (isNeedToChangeTimeScale) engine::Time::SetTimeScale(focus ? 1.0f : 0.0f);
    if (focus)
        Events::ApplicationResumed.Call();
    else
        Events::ApplicationPaused.Call();
}

// The flag has the opposite sense to focus: true stops time here. The scale is set before the
// event, so handlers already see the new one.
void ApplicationManager::OnApplicationPause(bool pause) {
    if (isNeedToChangeTimeScale) engine::Time::SetTimeScale(pause ? 0.0f : 1.0f);
    if (pause)
        Events::ApplicationPaused.Call();
    else
        Events::ApplicationResumed.Call();
}

} // namespace Torvane::Core

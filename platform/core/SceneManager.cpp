/*
 * Keeps one process-wide table of scene builders and swaps the current scene's objects for those a
 * builder makes. The table is separate from any runtime, while the active scene name and the
 * listeners live in the current runtime. LoadScene checks the name, then either queues it on the
 * runtime or goes straight to LoadSceneNow.
 */
#include "platform/core/SceneManager.h"

#include <map>

#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {
// std::less<> lets find take a string_view without building a std::string.
std::map<std::string, SceneManager::Builder, std::less<>>& Registry() {
    static std::map<std::string, SceneManager::Builder, std::less<>> scenes;
    return scenes;
}
} // namespace

void SceneManager::Register(std::string name, Builder builder) {
    Registry()[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) {
    return Registry().find(name) != Registry().end();
}

// The map's ordering makes these sorted by name, not by registration.
std::vector<std::string> SceneManager::SceneNames() {
    std::vector<std::string> names;
    for (auto& [name, builder] : Registry())
        names.push_back(name);
    return names;
}

void SceneManager::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Debug::LogError("scene \"" + std::string(name) + "\" is not registered; nothing was loaded");
        return;
    }
    Runtime& rt = Runtime::Current();
    // Callbacks may be running on the objects a load destroys, so it waits; a later request
    // replaces a pending name.
    if (rt.InFrame())
        rt.RequestSceneLoad(std::string(name));
    else
        LoadSceneNow(name);
}

void SceneManager::LoadSceneNow(std::string_view name) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogError("scene \"" + std::string(name) + "\" is not registered; nothing was loaded");
        return;
    }
    Builder builder = it->second; // the builder may register scenes itself
    Runtime& rt = Runtime::Current();
    rt.DestroySceneObjects();
    LayerMask::ResetNames(); // a scene names its own layers; the last scene's are forgotten
    rt.SetActiveSceneName(std::string(name));
    if (const auto& hook = rt.SceneBuildingHook()) Runtime::Guard([&] { hook(rt.ActiveSceneName()); });
    rt.BeginConstruction();
    // Guard keeps a throwing builder from skipping EndConstruction, so the construction depth
    // stays balanced and objects already made still wake.
    Runtime::Guard([&] { builder(); });
    rt.EndConstruction();
    rt.NotifySceneLoaded();
}

const std::string& SceneManager::ActiveSceneName() {
    return Runtime::Current().ActiveSceneName();
}

int SceneManager::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    return Runtime::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    // With no current runtime there is nothing to remove from, so late calls do nothing.
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->RemoveSceneLoadedListener(id);
}

void SceneManager::ClearRegistry() {
    Registry().clear();
}

} // namespace engine

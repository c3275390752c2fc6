/*
 * Rebuilds the registry that GetSettingsAsset reads, so lookups succeed only after Initialize has
 * run.
 */
#include "framework/ScriptableManager.h"

#include "platform/core/Resources.h"

namespace Torvane::Scriptable {

void ScriptableManager::Initialize() {
    scriptables.clear();
    for (auto& asset : engine::Resources::LoadAll<AutoLoadableScriptable>("")) {
        const AutoLoadableScriptable& loaded = *asset;
        // Taken from the referenced object, so the key is its concrete class, matching the
        // exact-type lookup.
        const std::type_index type(typeid(loaded));
        if (!scriptables.emplace(type, asset).second)
            throw std::invalid_argument(std::string("ScriptableManager: two settings assets of type ") +
                                        type.name());
    }
}

} // namespace Torvane::Scriptable

// ScriptableManager: the registry of auto-loaded settings assets, one per concrete type,
// filled once at start-up from every AutoLoadableScriptable registered with the resources.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/AutoLoadableScriptable.h"
#include "framework/IAutoLoadable.h"

namespace Torvane::Scriptable {

class ScriptableManager : public Core::IAutoLoadable {
public:
    /// Fills the registry from the resources (all folders), in their order. Two assets of one
    /// concrete type fail with std::invalid_argument (a build error). Run by AutoLoader.
    static void Initialize();

    /// The asset registered for exactly the type T; std::out_of_range when there is none.
    template <class T>
    [[nodiscard]] static std::shared_ptr<const T> GetSettingsAsset() {
        static_assert(std::is_base_of_v<AutoLoadableScriptable, T>);
        const auto it = scriptables.find(std::type_index(typeid(T)));
        if (it == scriptables.end())
            throw std::out_of_range(std::string("ScriptableManager: no settings asset of type ") +
                                    typeid(T).name());
        return std::static_pointer_cast<const T>(it->second);
    }

private:
    static inline std::map<std::type_index, std::shared_ptr<const AutoLoadableScriptable>> scriptables;
};

} // namespace Torvane::Scriptable

// Template: a named recipe that builds a fresh hierarchy on demand (a prefab).
//
// Instantiating runs the recipe on a new root object named like the template plus "(Clone)"
// (callers that want another name rename it). The recipe sets every field first; Awake and
// OnEnable of the new objects run when it returns (see Runtime::BeginConstruction).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Template final : public Asset {
public:
    using Recipe = std::function<void(GameObject& root)>;

    /// `rect` makes the root a UI rectangle.
    Template(std::string name, Recipe recipe, bool rect = false);

    [[nodiscard]] const std::string& Name() const { return _name; }

    /// A copy under `parent` (nullptr: a root), keeping the recipe's local placement.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    /// A copy placed at a world position and rotation, then parented (world placement kept).
    GameObject& Instantiate(Vector3 position, Quaternion rotation, Transform* parent = nullptr) const;

    /// Builds an inactive copy under a hidden holder (no lifecycle step runs), lets `inspect`
    /// read it, and destroys it again. Needs a current runtime.
    void Probe(const std::function<void(GameObject& root)>& inspect) const;

    /// Whether the root of a copy carries a component of type C (probed once per type).
    template <class C>
    [[nodiscard]] bool Carries() const {
        return CarriesCached(&HasComponent<C>);
    }

private:
    template <class C>
    static bool HasComponent(const GameObject& go);
    bool CarriesCached(bool (*test)(const GameObject&)) const;
    GameObject& Build(Transform* parent) const;

    std::string _name;
    std::string _cloneName; // the name of every copy
    Recipe _recipe;
    bool _rect = false;
    mutable std::vector<std::pair<bool (*)(const GameObject&), bool>> _probeCache;
};

using TemplateRef = std::shared_ptr<const Template>;

inline GameObject& Instantiate(const Template& t, Transform* parent = nullptr) {
    return t.Instantiate(parent);
}
inline GameObject& Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                               Transform* parent = nullptr) {
    return t.Instantiate(position, rotation, parent);
}

} // namespace engine

#include "platform/core/GameObject.h"

namespace engine {
template <class C>
bool Template::HasComponent(const GameObject& go) {
    return go.GetComponent<C>() != nullptr;
}
} // namespace engine

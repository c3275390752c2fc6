/*
 * Builds object hierarchies by running a stored recipe on a new root, between the runtime's begin
 * and end of construction, so that lifecycle steps wait until fields and placement are set. Both
 * ways of instantiating and the probe share one builder and need a current runtime. Questions
 * about component types are answered from a throwaway inactive copy and then cached.
 */
#include "platform/core/Template.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {

Template::Template(std::string name, Recipe recipe, bool rect)
    : _name(std::move(name))
    , _cloneName(_name + "(Clone)")
    , _recipe(std::move(recipe))
    , _rect(rect) {}

GameObject& Template::Build(Transform* parent) const {
    GameObject& root = _rect ? GameObject::CreateUI(_cloneName) : GameObject::Create(_cloneName);
    if (_recipe) Runtime::Guard([&] { _recipe(root); });
    // Parented after the recipe without keeping world placement, so the local values the recipe
    // set survive.
    if (parent) root.GetTransform().SetParent(parent, false);
    return root;
}

GameObject& Template::Instantiate(Transform* parent) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    GameObject& root = Build(parent);
    rt.EndConstruction();
    return root;
}

GameObject& Template::Instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    GameObject& root = Build(nullptr);
    root.GetTransform().SetPositionAndRotation(position, rotation);
    // The copy was placed as a root, where local and world values agree; keeping world placement
    // here converts them to the parent's space.
    if (parent) root.GetTransform().SetParent(parent, true);
    rt.EndConstruction();
    return root;
}

void Template::Probe(const std::function<void(GameObject& root)>& inspect) const {
    Runtime& rt = Runtime::Current();
    rt.BeginConstruction();
    GameObject& holder = GameObject::Create("probe." + _name);
    holder.SetActive(false);
    GameObject& root = Build(&holder.GetTransform());
    rt.EndConstruction(); // nothing is active in the hierarchy, so no lifecycle step runs
    inspect(root);
    DestroyImmediate(holder);
}

bool Template::CarriesCached(bool (*test)(const GameObject&)) const {
    // The function address serves as the key, since each component type has its own instantiation
    // of the test.
    for (auto& [fn, result] : _probeCache)
        if (fn == test) return result;
    bool result = false;
    Probe([&](GameObject& root) { result = test(root); });
    _probeCache.emplace_back(test, result);
    return result;
}

} // namespace engine

// GameObject: a named node of the scene with a transform and an ordered list of components.
//
// Objects are created inside the current Runtime, which owns them; code keeps Ref<GameObject>
// (never a raw pointer) across frames. Activation: an object is active in the hierarchy when
// it and all its parents are active; activation propagates parent-first (Awake / OnEnable),
// deactivation parent-first too (OnDisable; the object's routines stop). Destroy takes effect
// at the end of the frame, DestroyImmediate at once; both destroy the children too.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class Transform;
class RectTransform;

template <class T>
constexpr std::uint32_t CallbackMaskOf() {
    std::uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) mask |= kCallsUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) mask |= kCallsLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        mask |= kCallsFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Component::*)(bool)>)
        mask |= kCallsApplicationFocus;
    if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Component::*)(bool)>)
        mask |= kCallsApplicationPause;
    return mask;
}

class GameObject final : public Object {
public:
    /// Creates an active root object in the current runtime (with a plain Transform).
    static GameObject& Create(std::string_view name = "GameObject");
    /// Creates an active object with a RectTransform (a UI rectangle).
    static GameObject& CreateUI(std::string_view name = "GameObject");
    /// Creates an object under `parent` (local placement at identity).
    static GameObject& Create(std::string_view name, Transform& parent);

    ~GameObject() override;

    /// The tag every object starts with.
    static constexpr std::string_view kUntagged = "Untagged";

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string_view name) { _name.assign(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    /// Kept in the runtime's tag index, so finding the objects with a tag walks only them.
    void SetTag(std::string_view tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    /// Physics / render layer 0..31.
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    [[nodiscard]] Transform& GetTransform() const { return *_transform; }

    /// Constructs T(args...) on this object. On an active object (outside a template or
    /// scene build) Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
        static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        component->_callbacks = CallbackMaskOf<T>();
        Attach(std::move(component));
        return result;
    }

    /// First live component that is a T (dynamic type test), or nullptr.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : _components)
            if (c && c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (c && c->IsAlive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    /// Depth first, this object first, children in sibling order.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// This object first, then each parent up to the root.
    template <class T>
    [[nodiscard]] T* GetComponentInParent(bool includeInactive = false) const;

    /// Calls fn(Component&) for every live component in order; tolerates components being
    /// added or destroyed by fn (added ones are not visited).
    template <class F>
    void ForEachComponent(F&& fn) {
        const std::size_t n = _components.size();
        for (std::size_t i = 0; i < n && i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c && c->IsAlive()) fn(*c);
        }
    }
    [[nodiscard]] std::size_t ComponentSlots() const { return _components.size(); }

    /// First active object with this name, in scene hierarchy order.
    [[nodiscard]] static GameObject* Find(std::string_view name);
    /// First active object with this tag.
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    /// Active objects with this tag: hierarchy order for "Untagged", otherwise no set order.
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    /// The same into `out` (cleared first), which keeps its room from call to call.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    /// Keeps this object's root (and so this object) alive across scene loads.
    void DontDestroyOnLoad();
    [[nodiscard]] bool SurvivesSceneLoad() const;

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    GameObject(std::string_view name, bool rect);

    void Attach(std::unique_ptr<Component> component);

    std::string _name;
    std::string _tag{kUntagged};
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _survivesSceneLoad = false;
    bool _destroyQueued = false;
    bool _destroying = false;
    std::uint32_t _construction = 0; // id of the template/scene build in progress, 0 = none
    std::size_t _runtimeSlot = 0;
    std::int32_t _tagBucket = -1; // in the runtime's tag index; -1 while "Untagged"
    std::size_t _tagSlot = 0;
    Transform* _transform = nullptr; // == _components[0]
    std::vector<std::unique_ptr<Component>, ObjectAllocator<std::unique_ptr<Component>>> _components;
};

void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void DestroyImmediate(Component& component);
inline void DontDestroyOnLoad(GameObject& object) {
    object.DontDestroyOnLoad();
}

} // namespace engine

#include "platform/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    const Transform& tr = *_transform;
    for (std::size_t i = 0; i < tr.ChildCount(); ++i) {
        if (auto* t = tr.GetChild(i).GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    const Transform& tr = *_transform;
    for (std::size_t i = 0; i < tr.ChildCount(); ++i)
        tr.GetChild(i).GetGameObject().GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const GameObject& go = t->GetGameObject();
        if (!includeInactive && !go.ActiveInHierarchy()) continue;
        if (auto* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}

} // namespace engine

#include "platform/core/GameObject.h"

#include <cassert>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
// Name buffers of destroyed objects, handed to the next objects with names too long to keep
// inline: objects made and destroyed over and over take no memory for their names. Like object
// memory, they are kept: at most as many as such names were ever alive at once.
const std::size_t kInlineName = std::string().capacity();

std::vector<std::string>& SpareNames() {
    // Never destroyed: objects that die during static destruction still hand their names back.
    union Spares {
        std::vector<std::string> list;
        Spares()
            : list() {}
        ~Spares() {}
    };
    static Spares spares;
    return spares.list;
}
} // namespace

GameObject::GameObject(std::string_view name, bool rect) {
    if (name.size() > kInlineName) {
        auto& spares = SpareNames();
        if (!spares.empty()) {
            _name = std::move(spares.back());
            spares.pop_back();
        }
    }
    _name.assign(name);
    std::unique_ptr<Transform> transform(rect ? new RectTransform() : new Transform());
    transform->_gameObject = this;
    transform->_awoken = true;
    transform->_started = true;
    _transform = transform.get();
    _components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    if (_name.capacity() > kInlineName) {
        auto& spares = SpareNames();
        spares.push_back(std::move(_name));
    }
}

GameObject& GameObject::Create(std::string_view name) {
    return Runtime::Current().NewObject(name, false, nullptr);
}

GameObject& GameObject::CreateUI(std::string_view name) {
    return Runtime::Current().NewObject(name, true, nullptr);
}

GameObject& GameObject::Create(std::string_view name, Transform& parent) {
    const bool rect = dynamic_cast<RectTransform*>(&parent) != nullptr;
    return Runtime::Current().NewObject(name, rect, &parent);
}

void GameObject::SetLayer(int layer) {
    assert(layer >= 0 && layer < 32);
    if (layer < 0 || layer > 31) {
        Debug::LogError("layer " + std::to_string(layer) + " is out of range 0..31 on \"" + _name + "\"");
        return;
    }
    if (_layer == layer) return;
    _layer = layer;
    // Backends that track this transform (physics) re-read the layer at their next sync.
    if (_transform->ChangeTracking()) Runtime::Current().QueueChangedTransform(*_transform);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active || !IsAlive()) return;
    _activeSelf = active;
    Runtime::Current().OnActiveSelfChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._gameObject = this;
    _components.push_back(std::move(component));
    Runtime::Current().OnComponentAttached(c);
}

GameObject* GameObject::Find(std::string_view name) {
    return Runtime::Current().Find(name);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return Runtime::Current().FindWithTag(tag);
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Runtime::Current().FindAllWithTag(tag, out);
    return out;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    Runtime::Current().FindAllWithTag(tag, out);
}

void GameObject::SetTag(std::string_view tag) {
    if (_tag == tag) return;
    // A dead object has left the index and must not come back into it.
    if (!IsAlive()) {
        _tag.assign(tag);
        return;
    }
    Runtime::Current().Retag(*this, tag);
}

void GameObject::DontDestroyOnLoad() {
    _transform->Root().GetGameObject()._survivesSceneLoad = true;
}

bool GameObject::SurvivesSceneLoad() const {
    return _transform->Root().GetGameObject()._survivesSceneLoad;
}

void Destroy(GameObject& object) {
    Runtime::Current().QueueDestroy(object);
}
void Destroy(Component& component) {
    Runtime::Current().QueueDestroy(component);
}
void DestroyImmediate(GameObject& object) {
    Runtime::Current().DestroyObjectNow(object);
}
void DestroyImmediate(Component& component) {
    Runtime::Current().DestroyComponentNow(component);
}

} // namespace engine

// NamedObject: a kept handle to the active object of a name, for code that reads it every frame.
// GameObject::Find walks the whole scene; this walks it only when the object it keeps is gone,
// switched off or renamed (a new level, a pooled copy), so a frame normally costs one lookup.
#pragma once

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class NamedObject {
public:
    /// `name` must outlive this handle (a name constant).
    explicit constexpr NamedObject(std::string_view name)
        : _name(name) {}

    /// The active object of the name (as Find), or nullptr when there is none.
    [[nodiscard]] GameObject* Get() const {
        GameObject* found = _kept.Get();
        if (!found || !found->ActiveInHierarchy() || found->Name() != _name) {
            found = GameObject::Find(_name);
            _kept = found;
        }
        return found;
    }

private:
    std::string_view _name;
    mutable Ref<GameObject> _kept; // a cache: reading it does not change what Get answers
};

} // namespace engine

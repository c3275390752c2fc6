// Walks over a scene's objects, parents before children and children in order, for systems
// that take in what existed before they were made. The hierarchy must not change meanwhile.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace engine {

/// Visits `go` and what lies below it; `visit(go)` returns false to skip what lies below `go`.
template <class F>
void ForEachInHierarchy(GameObject& go, F& visit) {
    if (!visit(go)) return;
    const Transform& t = go.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        ForEachInHierarchy(t.GetChild(i).GetGameObject(), visit);
}

/// Visits every object of `runtime`'s scene, root by root in scene order.
template <class F>
void ForEachInScene(const Runtime& runtime, F visit) {
    for (GameObject* root : runtime.Roots())
        ForEachInHierarchy(*root, visit);
}

} // namespace engine

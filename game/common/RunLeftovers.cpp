#include "game/common/RunLeftovers.h"

#include <vector>

#include "platform/core/Transform.h"
#include "platform/pool/ObjectPool.h"
#include "platform/tween/Tweens.h"

namespace runner {

namespace {

void CollectTargets(engine::GameObject& root, std::vector<engine::ObjectId>& ids) {
    ids.push_back(root.Id());
    root.ForEachComponent([&ids](engine::Component& c) { ids.push_back(c.Id()); });
    engine::Transform& t = root.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        CollectTargets(t.GetChild(i).GetGameObject(), ids);
}

} // namespace

void StopTweensIn(engine::GameObject& root, std::vector<engine::ObjectId>& ids) {
    // One pass over the tweens for the whole hierarchy: a runner with its tower is hundreds of
    // objects, and each single kill walks every tween.
    ids.clear();
    CollectTargets(root, ids);
    engine::Tweens::KillTargets(ids);
}

namespace {

void FindLent(engine::Transform& root, std::vector<engine::Ref<engine::GameObject>>& lent) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        engine::GameObject& child = root.GetChild(i).GetGameObject();
        if (child.ActiveSelf() && engine::ObjectPool::Owns(child))
            lent.emplace_back(child);
        else
            FindLent(child.GetTransform(), lent);
    }
}

} // namespace

void ReturnLentBelow(engine::Transform& root, std::vector<engine::Ref<engine::GameObject>>& lent) {
    lent.clear(); // returning re-parents: find first, then return
    FindLent(root, lent);
    for (auto& go : lent)
        if (go) engine::ObjectPool::Return(*go);
}

void DestroyChildren(engine::Transform& holder) {
    for (std::size_t i = 0; i < holder.ChildCount(); ++i)
        engine::Destroy(holder.GetChild(i).GetGameObject());
}

} // namespace runner

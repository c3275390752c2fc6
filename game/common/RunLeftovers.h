// RunLeftovers: what a run leaves running on the objects it moved, ended at the reset so that
// nothing of the last run acts on the next (a tween dragging the tower after the new level has
// put it back, a timer firing into the new run, a shot still in flight).
#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace runner {

/// Kills, without completing them, the tweens of `root`, of its components and of everything
/// below it. `scratch` is the caller's buffer, kept so a reset allocates nothing.
void StopTweensIn(engine::GameObject& root, std::vector<engine::ObjectId>& scratch);

/// Gives back to their pools the pooled objects lent out below `root` (not `root` itself).
void ReturnLentBelow(engine::Transform& root, std::vector<engine::Ref<engine::GameObject>>& scratch);

/// Destroys every child of `holder` (projectiles in flight under their holder).
void DestroyChildren(engine::Transform& holder);

} // namespace runner

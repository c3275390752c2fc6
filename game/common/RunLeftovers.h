// RunLeftovers: what a run leaves running on the objects it moved, ended at the reset so that
// nothing of the last run acts on the next (a tween dragging the tower after the new level has
// put it back, a timer firing into the new run, a shot still in flight).
#pragma once

#include "platform/core/GameObject.h"

namespace runner {

/// Kills, without completing them, the tweens of `root`, of its components and of everything
/// below it.
void StopTweensIn(engine::GameObject& root);

/// Gives back to their pools the pooled objects lent out below `root` (not `root` itself).
void ReturnLentBelow(engine::Transform& root);

/// Destroys every child of `holder` (projectiles in flight under their holder).
void DestroyChildren(engine::Transform& holder);

} // namespace runner

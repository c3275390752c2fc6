// RunnerLayers: the physics layers of the runner scene and the collision matrix between them.
//
// The numbers are defined with the game code that tests them (game/common/Layers.h). The matrix lets only
// the pairs the game reacts to meet, so tiles never trigger one another, lane and fire
// volumes see only the runner, and the recycler sees only pooled tiles.
#pragma once

#include "game/common/Layers.h"

namespace content::runner::layers {

using namespace ::layers; // the numbers live with the game code that tests them

/// Decor and effect fragments: this layer meets no layer at all.
inline constexpr int Decor = 18;

/// Names the scene's layers and sets the collision matrix of the current physics world.
void Apply();

} // namespace content::runner::layers

// RunnerPlayer: the runner and what rides with it.
//
//   "Player" (moves along z; kinematic body for the volumes below)
//     "Hole" (steers along x; the gun controller and the lane bookkeeping)
//       "Tower" (scale 2, so the tower root's 0.25 steps lift the 0.5 cubes one at a time)
//         "Stacks" (the tower root; the map loader hangs 100 cubes on it)
//       "GameOver" (obstacle volume), "Collector" (cube, coin and finish volume),
//       "WeaponHold" (the gun), "Effects" (the two pickup rings)
//     "RoadDown" (hides tower cubes below the road), "Recycler" (takes back passed tiles),
//     lane volumes "0".."3", the floating-text holders
//   "OrvoPlayer" (set on the top tower cube by the loader) > "StickMan", "PositiveDownPoint",
//     "PositiveUpPoint"
//
// Heights: the road's surface is y = 0. With the tower root at its start height the top
// tower cube lies just under the surface (inside the road-down volume, whose top is at
// y = -0.24), so each cube collected shows exactly one more cube on the road.
#pragma once

#include "content/common/Parts.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace content::runner {

struct RunnerRig {
    engine::Ref<engine::Transform> player, hole, stacks, orvoPlayer, stickMan;
};

/// Builds the runner, its volumes and its gun (the gun and projectile templates included).
[[nodiscard]] RunnerRig BuildRunner(const SceneLook& look);

} // namespace content::runner

// RunnerEnemies: the enemy templates the map loader copies for near-black pixels, registered
// under "Enemy/" + the colour's three bytes ("Enemy/000", "Enemy/001", "Enemy/002"; see
// EnemyColors). An enemy is a stripping obstacle: its root carries a trigger on layer 20
// that the runner's obstacle volume meets; every part below it is a drawn mesh, since the
// loader gives each descendant a mesh collider.
#pragma once

#include "content/common/Parts.h"

namespace content::runner {

/// Registers (or replaces) the enemy templates with the build's resources.
void RegisterEnemyTemplates(const SceneLook& look);

} // namespace content::runner

/*
 * Converts height to cubes: -25.26 is 1.0 above the start, giving 4.
 */
#include "game/common/Runner.h"

#include <cmath>

namespace runner {

int TowerCubesAt(float rootLocalY) {
    return static_cast<int>(std::lround((rootLocalY - TowerStartY) / TowerCubeStep));
}

} // namespace runner

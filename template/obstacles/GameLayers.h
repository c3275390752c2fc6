// GameLayers: the physics layers of the hole template. Code, content and tests read these;
// nothing else spells the numbers.
#pragma once

#include "game/common/Layers.h"
#include "game/common/Names.h"

namespace Gulfway {

struct GameLayers {
    static constexpr int Magnet = layers::Magnet;
    static constexpr int HoleLayerChanger = 9;
    static constexpr int Road = layers::Road;
    static constexpr int ObstacleOutHole = 11;
    static constexpr int ObstacleInHole = 12;
    /// Where the map loader puts cubes named "Cube"; obstacles of that name go there too.
    static constexpr int Cube = layers::Cube;
};

/// The object name that puts an obstacle on GameLayers::Cube at every retrieval.
inline constexpr const char* CubeObstacleName = names::Cube;

} // namespace Gulfway

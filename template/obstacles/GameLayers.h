// GameLayers: the physics layers of the hole template. Code, content and tests read these;
// nothing else spells the numbers.
#pragma once

namespace Gulfway {

struct GameLayers {
    static constexpr int Magnet = 8;
    static constexpr int HoleLayerChanger = 9;
    static constexpr int Road = 10;
    static constexpr int ObstacleOutHole = 11;
    static constexpr int ObstacleInHole = 12;
    /// Where the map loader puts cubes named "Cube"; obstacles of that name go there too.
    static constexpr int Cube = 15;
};

/// The object name that puts an obstacle on GameLayers::Cube at every retrieval.
inline constexpr const char* CubeObstacleName = "Cube";

} // namespace Gulfway

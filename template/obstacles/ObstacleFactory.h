// ObstacleFactory: hands out a pooled obstacle of a given type.
#pragma once

#include <stdexcept>
#include <string>

#include "template/obstacles/Obstacle.h"
#include "template/obstacles/ObstacleType.h"

namespace Gulfway {

/// The failure of GetObstacle for a value outside ObstacleType.
class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& message)
        : std::logic_error(message) {}
};

class ObstacleFactory {
public:
    /// An obstacle from the element pool of `obstacleType` (active, OnRetrieved already run).
    /// Throws NotSupportedError for any value that is not Cube, Black or Coin.
    static Obstacle& GetObstacle(ObstacleType obstacleType);
};

} // namespace Gulfway

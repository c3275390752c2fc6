/*
 * Maps each obstacle type to the pool of its own Obstacle subclass, chosen by the template
 * argument.
 */
#include "template/obstacles/ObstacleFactory.h"

#include "framework/PoolsManager.h"

using Torvane::Pool::PoolsManager;

namespace Gulfway {

Obstacle& ObstacleFactory::GetObstacle(ObstacleType obstacleType) {
    switch (obstacleType) {
    case ObstacleType::Cube:
        return PoolsManager::RetrieveElement<ObstacleCube>();
    case ObstacleType::Black:
        return PoolsManager::RetrieveElement<ObstacleBlack>();
    case ObstacleType::Coin:
        return PoolsManager::RetrieveElement<ObstacleCoin>();
    }
    // Reached by a number outside the enum, such as 7; ObstaclesHolder::Spawn catches this and
    // stops that set.
    throw NotSupportedError("obstacle type " + std::to_string(static_cast<int>(obstacleType)) +
                            " is not supported");
}

} // namespace Gulfway

// ObstaclesHolder: an obstacle set described as data. When it first becomes active it takes
// one pooled obstacle per entry and places it at the holder's position plus the entry's
// offset (the holder's rotation and scale do not apply): 30 in its first frame, every other
// one in the next. A reset destroys the whole set.
#pragma once

#include <vector>

#include "framework/Base.h"
#include "framework/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "template/obstacles/ObstacleType.h"

namespace Gulfway {

class ObstaclesHolder : public Torvane::Core::Base {
public:
    ObstacleType obstaclesType = ObstacleType::Cube; ///< scene data, not read
    std::vector<engine::Vector3> positions;          ///< per obstacle: offset from the holder, world units
    std::vector<engine::Vector3> rotations;          ///< per obstacle: local Euler angles, degrees
    std::vector<ObstacleType> obstacleTypes;         ///< per obstacle: its pool
    /// Raised once, when every obstacle is placed.
    Torvane::Event<> onObstaclesSpawnFinished{"onObstaclesSpawnFinished"};
    /// Raised for each obstacle right after it is placed.
    Torvane::Event<engine::Transform&> onObstacleSpawned{"onObstacleSpawned"};
    static constexpr int maxGeneratedObstaclesInOneFrame = 30;

    void OnGamePreReset();

    /// Starts the spawn routine, then subscribes to the reset.
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Spawn();
    bool _subscribed = false;
};

} // namespace Gulfway

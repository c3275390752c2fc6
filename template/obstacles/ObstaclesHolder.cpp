#include "template/obstacles/ObstaclesHolder.h"

#include <string>

#include "framework/Events.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "template/obstacles/ObstacleFactory.h"

using Torvane::Events;

namespace Gulfway {
namespace {

template <class E>
void DropAll(E& event) {
    while (!event.subscribers.empty()) {
        const auto subscriber = event.subscribers.back();
        event -= subscriber;
    }
}

} // namespace

void ObstaclesHolder::Start() {
    StartRoutine(Spawn());
    Events::GamePreReset += {this, &ObstaclesHolder::OnGamePreReset};
    _subscribed = true;
}

void ObstaclesHolder::OnDestroy() {
    Base::OnDestroy();
    if (_subscribed) Events::GamePreReset -= {this, &ObstaclesHolder::OnGamePreReset};
    _subscribed = false;
    // Nothing can be raised by a dead set: its listeners (a spinning holder dying with it,
    // which no longer finds it) are let go here.
    DropAll(onObstacleSpawned);
    DropAll(onObstaclesSpawnFinished);
}

void ObstaclesHolder::OnGamePreReset() {
    if (_subscribed) Events::GamePreReset -= {this, &ObstaclesHolder::OnGamePreReset};
    _subscribed = false;
    engine::Destroy(GetGameObject());
}

engine::Routine ObstaclesHolder::Spawn() {
    const std::size_t count = obstacleTypes.size();
    if (count == 0) {
        onObstaclesSpawnFinished.Call();
        co_return;
    }
    for (std::size_t i = 0;;) {
        if (i >= positions.size() || i >= rotations.size()) {
            engine::Debug::LogError("obstacle set \"" + GetGameObject().Name() + "\": entry " +
                                    std::to_string(i) +
                                    " has no position or rotation; the rest of the set is not spawned");
            co_return;
        }
        Obstacle* obstacle = nullptr;
        try {
            obstacle = &ObstacleFactory::GetObstacle(obstacleTypes[i]);
        } catch (const NotSupportedError& e) {
            // Only this set stops spawning; the rest of the level plays on.
            engine::Debug::LogError("obstacle set \"" + GetGameObject().Name() +
                                    "\" stopped spawning at entry " + std::to_string(i) + ": " + e.what());
        }
        if (!obstacle) co_return;
        obstacle->SetPosition(GetPosition() + positions[i]);
        obstacle->SetLocalRotation(rotations[i]);
        onObstacleSpawned.Call(obstacle->GetTransform());
        ++i;
        if (i == count) break;
        // Equality, not a multiple: a single pause, then all the rest at once.
        if (i == static_cast<std::size_t>(maxGeneratedObstaclesInOneFrame)) co_await engine::NextFrame();
    }
    onObstaclesSpawnFinished.Call();
}

} // namespace Gulfway

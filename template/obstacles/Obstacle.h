// Obstacle: a pooled obstacle of a data-described set. Every retrieval resets its body and
// scale; a reset takes it back to its element pool; falling into the hole drops it out of
// sight under the hole. The three subclasses only give each obstacle type its own pool.
#pragma once

#include "framework/PoolableElement.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"
#include "template/obstacles/IObstacle.h"

namespace Gulfway {

class Obstacle : public Torvane::Pool::PoolableElement, public IObstacle {
public:
    /// The rigid body of its own object, fetched at creation.
    engine::Ref<engine::Rigidbody> rb;

    void Subscribe() override;
    void Unsubscribe() override;
    /// Still handed out when the process ends: leaves the reset event.
    void OnDestroy() override;
    /// Kinematic and at rest, uniform scale 1, on the cube layer when named "Cube" and back on
    /// its template's layer otherwise (a swallow leaves it on the in-hole layer).
    void OnRetrieved() override;
    void OnGamePreReset();
    void OnHitHoleLayerChanger(engine::Component& layerChanger) override;

    /// Solid collider, survives scene loads; notes the template's layer.
    void Awake() override;

protected:
    Obstacle() = default;

private:
    bool _subscribed = false;
    int _templateLayer = 0;
};

class ObstacleCube final : public Obstacle {};
class ObstacleBlack final : public Obstacle {};
class ObstacleCoin final : public Obstacle {};

} // namespace Gulfway

// NonPoolableObstacle: an obstacle that is an ordinary child of an obstacle-set template. It
// is a loose body on the out-of-hole layer until swallowed; it destroys itself when swallowed,
// when the player is more than 20 units past it, and at every reset.
#pragma once

#include "framework/Base.h"
#include "template/obstacles/IObstacle.h"

namespace Gulfway {

/// Distance behind the player, world units, at which a left-behind child obstacle goes.
inline constexpr float ObstacleCleanupDistance = 20.0f;

class NonPoolableObstacle : public Torvane::Core::Base, public IObstacle {
public:
    /// Unsubscribes from the reset and destroys its object (at the end of the frame).
    void DestroyObstacle();
    void OnGamePreReset();
    void OnHitHoleLayerChanger(engine::Component& layerChanger) override;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool _subscribed = false;
};

} // namespace Gulfway

// IObstacle: something the hole can swallow. The hole's layer changer calls it when the
// obstacle's collider enters its volume.
#pragma once

namespace engine {
class Component;
}

namespace Gulfway {

class IObstacle {
public:
    virtual ~IObstacle() = default;
    /// `layerChanger` is the HoleLayerChanger whose volume was entered (the obstacle becomes
    /// its child); passed as its component base so the obstacles need not know the hole.
    virtual void OnHitHoleLayerChanger(engine::Component& layerChanger) = 0;

protected:
    IObstacle() = default;
    IObstacle(const IObstacle&) = default;
    IObstacle& operator=(const IObstacle&) = default;
};

} // namespace Gulfway

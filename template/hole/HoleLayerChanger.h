// HoleLayerChanger: the trigger volume of the hole's mouth. Everything that enters it counts
// as a catch (ObstacleHitLayerChanger); an obstacle is then swallowed.
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class HoleLayerChanger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Gulfway

// ChangeSpeedZone: the "Player" runs at ZoneSpeed while inside; leaving puts it back to its
// carry speed while carrying, else to the speed it had when it was created.
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class ChangeSpeedZone : public engine::Component {
public:
    float ZoneSpeed = 0; ///< units per second

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace Gulfway

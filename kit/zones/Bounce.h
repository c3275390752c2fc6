// Bounce: a solid bouncer. On contact with the "Player" it knocks it back along the contact
// normal (away from the bouncer) with `force`, stunned for `stunTime`.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace Gulfway {

class Bounce : public engine::Component {
public:
    float force = 10;       ///< knock-back speed, units per second
    float stunTime = 0.5f;  ///< seconds
    engine::Vector3 hitDir; ///< normal of the last contact (towards the bouncer)

    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Gulfway

// Magnet: a trigger volume around the hole that pulls loose bodies towards its centre.
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class Magnet : public engine::Component {
public:
    float magnetForce = 0; ///< impulse per physics step, mass times units per second

    /// Every physics step, for each collider inside: an impulse towards the magnet's centre.
    void OnTriggerStay(engine::Collider& other) override;
};

} // namespace Gulfway

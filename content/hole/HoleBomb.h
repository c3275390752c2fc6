// HoleBomb: on the pooled black obstacle; falling into the hole during a run loses it.
#pragma once

#include "platform/core/Component.h"

namespace content::hole {

class HoleBomb : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace content::hole

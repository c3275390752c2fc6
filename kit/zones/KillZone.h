// KillZone: the "Player" entering it goes back to its checkpoint (CharacterControls).
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class KillZone : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Gulfway

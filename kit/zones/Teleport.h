// Teleport: on entry of the "Player", takes its control (and capsule) away for
// TimeToControlPlayer seconds and, StartTeleport seconds after the entry, puts it at
// TeleportPosition. Both routines run on the teleporter.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace Gulfway {

class MovementCharacterController;

class Teleport : public engine::Component {
public:
    float StartTeleport = 0;                         ///< seconds before the jump
    float TimeToControlPlayer = 0;                   ///< seconds without control
    engine::TemplateRef TeleportEffect;              ///< optional, copied where the character was
    engine::Ref<engine::Transform> TeleportPosition; ///< where the character goes

    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine Move(engine::Ref<MovementCharacterController> character);
};

} // namespace Gulfway

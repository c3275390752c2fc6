// ObjectMovementType: sets how the entering character pushes loose bodies (a set velocity
// when FixedMovement, else a force at the contact).
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class ObjectMovementType : public engine::Component {
public:
    bool FixedMovement = false;

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Gulfway

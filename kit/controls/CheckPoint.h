// CheckPoint: a trigger volume along a course; the character entering it stores the volume's
// position (or SpawnPoint's, when set) as its checkpoint.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace Gulfway {

class CheckPoint : public engine::Component {
public:
    engine::Ref<engine::Transform> SpawnPoint; ///< optional; else this object's position

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Gulfway

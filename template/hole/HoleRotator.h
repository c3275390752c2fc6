// HoleRotator: spins the hole's visual about its local vertical axis.
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class HoleRotator : public engine::Component {
public:
    float rotationSpeed = 0; ///< degrees per second

    void Update() override;
};

} // namespace Gulfway

// Pendulum: swings its object about the local z axis, limit x sin(t + random x speed)
// degrees with t the game time in seconds: a period of 2 pi seconds; `speed` only scales
// the random phase, so pendulums without randomStart swing in step.
#pragma once

#include "platform/core/Component.h"

namespace Gulfway {

class Pendulum : public engine::Component {
public:
    float speed = 1.5f;
    float limit = 75; ///< degrees either way
    bool randomStart = false;
    float random = 0; ///< phase, 0..1 when randomised

    void Awake() override;
    void Update() override;
};

} // namespace Gulfway

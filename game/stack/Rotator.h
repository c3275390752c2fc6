// Rotator: spins its object about its own z axis at speed x 100 degrees per second.
#pragma once

#include "platform/core/Component.h"

class Rotator : public engine::Component {
public:
    /// Spin rate: the object turns speed x 100 degrees per second of game time.
    float speed = 3;

    void Update() override;
};

// DestroyByTime: a self-destruct timer for effect objects that no pool owns. The object is
// destroyed TimeToDestroy seconds of game time after it first becomes active.
#pragma once

#include "platform/core/Component.h"

class DestroyByTime : public engine::Component {
public:
    /// Seconds from the first activation to the destruction.
    float TimeToDestroy = 5;

    void Start() override;
    /// Destroys this component's object (at the end of the frame); it goes to no pool.
    void DestroyEffect();
};

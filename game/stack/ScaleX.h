// ScaleX: a bar that pulses along its local x axis, from minSize to maxSize and back, for as
// long as it stays enabled. The pulse is made once, when it first becomes active; disabling
// it ends the pulse for good.
#pragma once

#include "platform/core/Component.h"

class ScaleX : public engine::Component {
public:
    /// Local x scale set when it first becomes active.
    float minSize = 0;
    /// Local x scale at the far end of the pulse.
    float maxSize = 0;
    /// Seconds for one half of the pulse.
    float speed = 0;
    /// Seconds before the first half starts.
    float delay = 0;

    void Start() override;
    /// Kills the tweens of the transform, completing them.
    void OnDisable() override;
};

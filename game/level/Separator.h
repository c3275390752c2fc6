// Separator: the component on the scene object "Separator"; each level load resets its lane.
#pragma once

#include "platform/core/Component.h"

class Separator : public engine::Component {
public:
    int lastLane = 0;
};

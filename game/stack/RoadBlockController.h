// RoadBlockController: the recycling volume behind the runner; every pooled tile that reaches
// it goes back to its pool (which layers reach it is the scene's collision matrix).
#pragma once

#include "platform/core/Component.h"

class RoadBlockController : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

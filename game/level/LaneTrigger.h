// LaneTrigger: a lane's trigger volume, named by its lane number ("0", "1", ...); whatever
// enters it records that lane on the runner's PlayerController.
#pragma once

#include "platform/core/Component.h"

class LaneTrigger : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

// FireTriggerController: a fire-zone volume in front of a wall stack; shooting is on while
// anything stays inside it and off when it leaves.
#pragma once

#include "game/level/PlayerController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class FireTriggerController : public engine::Component {
public:
    /// The steering whose shooting it switches; found on "Hole" when the template left it unset.
    engine::Ref<PlayerController> p;

    void Awake() override;

    void OnTriggerStay(engine::Collider&) override {
        if (PlayerController* controller = p.Get()) controller->StartShooting(true);
    }
    void OnTriggerExit(engine::Collider&) override {
        if (PlayerController* controller = p.Get()) controller->StartShooting(false);
    }
};

// PlayerController: on "Hole": lane bookkeeping and the hold-to-fire state of the gun. While
// `startShooting` is set it holds the gun's trigger once per frame; a new press ends it until
// a fire-zone volume sets it again.
#pragma once

#include "game/shooting/GunController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class PlayerController : public engine::Component {
public:
    int currentLane = 0;
    int lastLane = 0;
    int laneChangedForCurrentDirection = 0;
    bool down = false;
    bool startShooting = false;
    engine::Ref<GunController> gunController;
    bool ssss = false;
    float lastPoint = 0;
    float currentDirection = 0, lastHitObject = 0, startingPoint = 0;

    /// Called by the fire-zone volumes; switching off releases the trigger.
    void StartShooting(bool shoot);

    void Start() override;
    void Update() override;
};

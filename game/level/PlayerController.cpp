/*
 * Keeps the gun's trigger held each frame while startShooting is set, after Start has equipped gun
 * 0 and cleared the lane state.
 */
#include "game/level/PlayerController.h"

#include "platform/input/Input.h"

void PlayerController::Start() {
    currentLane = 0;
    lastLane = 0;
    laneChangedForCurrentDirection = 0;
    gunController = GetComponent<GunController>();
    if (GunController* gun = gunController.Get()) gun->EquipGun(0);
    startShooting = false;
}

void PlayerController::Update() {
    if (startShooting)
        if (GunController* gun = gunController.Get()) gun->OnTriggerHold();
    // Checked after the trigger call, so the frame of a new press still holds the trigger once.
    if (engine::Input::GetMouseButtonDown(0)) {
        down = true;
        startShooting = false;
    }
    if (engine::Input::GetMouseButtonUp(0)) down = false;
}

void PlayerController::StartShooting(bool shoot) {
    startShooting = shoot;
    if (!shoot)
        if (GunController* gun = gunController.Get()) gun->OnTriggerRelease();
}

/*
 * Swaps the runner's gun for a new instance of a template and passes trigger, aim and reload calls
 * on to it. Both ways of equipping end in the template overload, and the forwarding calls do
 * nothing while no gun is held.
 */
#include "game/shooting/GunController.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void GunController::EquipGun(const engine::Template& gunToEquip) {
    // The old gun is destroyed before the hold is checked, so a call without a hold still removes
    // it.
    if (Gun* old = equippedGun.Get()) engine::Destroy(old->GetGameObject());
    if (!weaponHold) {
        engine::Debug::LogError("GunController on \"" + Name() + "\" has no weapon hold");
        return;
    }
    engine::GameObject& gun = gunToEquip.Instantiate(weaponHold->Position(), weaponHold->Rotation());
    equippedGun = gun.GetComponent<Gun>();
    gun.GetTransform().SetParent(weaponHold.Get(), true);
}

void GunController::EquipGun(int weaponIndex) {
    // With three guns, 0 to 2 pass, while -1, 3 and an empty slot are logged and leave the current
    // gun equipped.
    if (weaponIndex < 0 || static_cast<std::size_t>(weaponIndex) >= allGuns.size() ||
        !allGuns[static_cast<std::size_t>(weaponIndex)]) {
        engine::Debug::LogError("GunController on \"" + Name() + "\" has no gun " +
                                std::to_string(weaponIndex));
        return;
    }
    EquipGun(*allGuns[static_cast<std::size_t>(weaponIndex)]);
}

void GunController::OnTriggerHold() {
    if (Gun* gun = equippedGun.Get()) gun->OnTriggerHold();
}

void GunController::OnTriggerRelease() {
    if (Gun* gun = equippedGun.Get()) gun->OnTriggerRelease();
}

void GunController::Aim(engine::Vector3 aimPoint) {
    if (Gun* gun = equippedGun.Get()) gun->Aim(aimPoint);
}

void GunController::Reload() {
    if (Gun* gun = equippedGun.Get()) gun->Reload();
}

float GunController::GunHeight() const {
    return weaponHold ? weaponHold->Position().y : 0.0f;
}

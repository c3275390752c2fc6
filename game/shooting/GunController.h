// GunController: on the runner; holds the equipped gun at `weaponHold` and forwards trigger,
// aim and reload to it.
#pragma once

#include <vector>

#include "game/shooting/Gun.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

class GunController : public engine::Component {
public:
    engine::Ref<engine::Transform> weaponHold;
    std::vector<engine::TemplateRef> allGuns; ///< gun templates (each carries a Gun)

    void EquipGun(const engine::Template& gunToEquip);
    /// A caller error outside allGuns is logged.
    void EquipGun(int weaponIndex);
    void OnTriggerHold();
    void OnTriggerRelease();
    void Aim(engine::Vector3 aimPoint);
    void Reload();
    /// World y of the weapon hold.
    [[nodiscard]] float GunHeight() const;
    [[nodiscard]] Gun* EquippedGun() const { return equippedGun.Get(); }

private:
    engine::Ref<Gun> equippedGun;
};

// Gun: one weapon of the runner. Every projectile costs a tower cube, so it refuses to fire
// at the tower's start height; it fires by mode (auto, burst, single), at most once per
// `msBetweenShots`, from each muzzle point, and reloads in 0.2 s when its magazine runs dry.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/render/Material.h"

class Gun : public engine::Component {
public:
    enum class FireMode : std::int32_t { Auto = 0, Burst = 1, Single = 2 };

    FireMode fireMode = FireMode::Auto;
    std::vector<engine::Ref<engine::Transform>> projectileSpawn; ///< muzzle points, in firing order
    engine::TemplateRef projectile;                              ///< carries a Projectile
    float msBetweenShots = 10;
    float muzzleVelocity = 35;
    std::int32_t burstCount = 0;
    std::int32_t projectilesPerMag = 0;
    // Settings kept for the template; no behaviour reads them.
    float reloadTime = 0;
    engine::Vector2 kickMinMax{0.05f, 0.2f};
    engine::Vector2 recoilAngleMinMax{3, 5};
    float recoilMoveSettleTime = 0.1f;
    float recoilRotationSettleTime = 0.1f;
    engine::Ref<engine::Transform> shell, shellEjection;
    engine::AudioClipPtr shootAudio, reloadAudio;

    void Start() override;
    /// An empty magazine reloads itself after all updates.
    void LateUpdate() override;

    void Reload();
    void Shoot();
    void Aim(engine::Vector3 aimPoint);
    void OnTriggerHold();
    void OnTriggerRelease();

    [[nodiscard]] bool IsReloading() const { return isReloading; }
    [[nodiscard]] std::int32_t ProjectilesRemainingInMag() const { return projectilesRemainingInMag; }
    [[nodiscard]] std::int32_t ShotsRemainingInBurst() const { return shotsRemainingInBurst; }

private:
    engine::Routine AnimateReload();
    /// The trail material tinted for `shot`, made once for all shots with the same trail
    /// and colour (and again when the trail's material changes); null when it has no trail.
    engine::MaterialPtr TintedTrailFor(engine::GameObject& shot, engine::Color colour);

    engine::MaterialPtr _tintedTrail;
    engine::MaterialPtr _tintSource; // the trail's own material the tint was copied from
    std::uint32_t _tintSourceVersion = 0;
    engine::Color _tintColour;

    float nextShotTime = 0;
    bool triggerReleasedSinceLastShot = false;
    std::int32_t shotsRemainingInBurst = 0;
    std::int32_t projectilesRemainingInMag = 0;
    bool isReloading = false;
};

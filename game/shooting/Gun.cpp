/*
 * Fires projectiles while the trigger is held, paying for each with one round and one step of the
 * stacks' height. Shoot passes a series of checks before it changes anything, then fires from each
 * usable muzzle. LateUpdate notices an empty magazine and starts the reload routine, which blocks
 * shooting and aiming until the magazine is full again.
 */
#include "game/shooting/Gun.h"

#include <memory>

#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/flow/GameManager.h"
#include "game/shooting/Projectile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/TrailRenderer.h"

namespace {}

void Gun::Start() {
    shotsRemainingInBurst = burstCount;
    projectilesRemainingInMag = projectilesPerMag;
}

void Gun::LateUpdate() {
    if (!isReloading && projectilesRemainingInMag == 0) Reload();
}

void Gun::Reload() {
    // A full magazine is not reloaded, and isReloading keeps LateUpdate from starting a second
    // routine during the wait.
    if (!isReloading && projectilesRemainingInMag != projectilesPerMag) StartRoutine(AnimateReload());
}

engine::Routine Gun::AnimateReload() {
    isReloading = true;
    co_await engine::WaitSeconds(0.2f);
    isReloading = false;
    projectilesRemainingInMag = projectilesPerMag;
}

void Gun::Shoot() {
    if (GameManager::isGameFailed || !GameManager::isGameStarted) return;
    if (isReloading) return;
    if (!(engine::Time::GameTime() > nextShotTime)) return;
    if (projectilesRemainingInMag < 1) return;
    ObjectManager* om = ObjectManager::instance.Get();
    if (!om || !om->stacks || !(om->stacks->LocalPosition().y > runner::TowerStartY)) return;
    if (fireMode == FireMode::Single && !triggerReleasedSinceLastShot) return;
    if (fireMode == FireMode::Burst) {
        // Counts calls that get this far, not projectiles: a burst of 3 with two muzzles can fire
        // 6. The count is refilled on release, so holding on fires nothing more.
        if (shotsRemainingInBurst <= 0) return;
        --shotsRemainingInBurst;
    }
    engine::GameObject* bullets = engine::GameObject::Find(names::Bullets);
    for (const auto& muzzle : projectileSpawn) {
        // The magazine can run out partway through the muzzles; the remaining ones then stay
        // silent.
        if (projectilesRemainingInMag == 0) break;
        if (!muzzle || !projectile) continue;
        --projectilesRemainingInMag;
        // Moved on only by a real shot: 100 ms puts the next one 0.1 s ahead. The time was checked
        // before the loop, so the other muzzles still fire in this call.
        nextShotTime = static_cast<float>(engine::Time::GameTime()) + msBetweenShots / 1000.0f;
        engine::GameObject& shot =
            projectile->Instantiate(muzzle->Position() + engine::Vector3(0, -1.5f, 2), muzzle->Rotation());
        // Before its first-active step, which is the next frame's.
        if (auto* p = shot.GetComponent<Projectile>()) {
            p->speed = muzzleVelocity;
            p->tintedTrail = TintedTrailFor(shot, p->trailColour);
        }
        engine::Vector3 local = om->stacks->LocalPosition();
        // Each projectile costs one cube step, so two muzzles firing together lower the stacks by
        // two.
        local.y -= runner::TowerCubeStep;
        om->stacks->SetLocalPosition(local);
        if (bullets) shot.GetTransform().SetParent(&bullets->GetTransform(), true);
    }
}

// Returns a tinted copy of the trail's material, leaving the shared original untouched. The copy
// is cached, so successive shots with the same trail and colour share one material.
engine::MaterialPtr Gun::TintedTrailFor(engine::GameObject& shot, engine::Color colour) {
    const auto* trail = shot.GetComponentInChildren<engine::TrailRenderer>(true);
    const engine::MaterialPtr source = trail ? trail->SharedMaterial() : nullptr;
    if (!source) return nullptr;
    // The version catches a source edited in place, which the pointer comparison would miss. A
    // mismatch makes a new copy instead of recolouring the old one, which earlier shots may still
    // be using.
    if (!_tintedTrail || source != _tintSource || source->Version() != _tintSourceVersion ||
        !(colour == _tintColour)) {
        _tintedTrail = std::make_shared<engine::Material>(*source);
        _tintedTrail->SetColor("_TintColor", colour);
        _tintSource = source;
        _tintSourceVersion = source->Version();
        _tintColour = colour;
    }
    return _tintedTrail;
}

void Gun::Aim(engine::Vector3 aimPoint) {
    if (!isReloading) GetTransform().LookAt(aimPoint);
}

void Gun::OnTriggerHold() {
    Shoot();
    triggerReleasedSinceLastShot = true;
}

void Gun::OnTriggerRelease() {
    triggerReleasedSinceLastShot = true;
    shotsRemainingInBurst = burstCount;
}

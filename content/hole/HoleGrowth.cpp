/*
 * Grows the hole as catches are reported during a run. OnObstacleHit raises _target up to
 * MaxGrowth, Update eases _shown toward it, and Apply turns that into the hole's scale, its radius
 * and the camera's distance. A reset clears both values and applies the first size at once.
 */
#include "content/hole/HoleGrowth.h"

#include <algorithm>

#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "platform/core/Time.h"

using Torvane::Events;

namespace content::hole {
namespace {

constexpr float kEaseRate = 4; // per second: a catch's growth shows within a quarter second

} // namespace

void HoleGrowth::Awake() {
    Events::ObstacleHitLayerChanger += {this, &HoleGrowth::OnObstacleHit};
    Events::GamePreReset += {this, &HoleGrowth::OnGamePreReset};
}

void HoleGrowth::OnDestroy() {
    Events::ObstacleHitLayerChanger -= {this, &HoleGrowth::OnObstacleHit};
    Events::GamePreReset -= {this, &HoleGrowth::OnGamePreReset};
}

void HoleGrowth::OnObstacleHit() {
    if (GameManager::IsRunning()) _target = std::min(_target + GrowthPerCatch, MaxGrowth);
}

void HoleGrowth::Update() {
    if (_shown == _target) return;
    // The min keeps a long frame from overshooting. A frame of 0.05 s closes 0.05 * 4 = a fifth of
    // the remaining distance.
    _shown += (_target - _shown) * std::min(1.0f, engine::Time::DeltaTime() * kEaseRate);
    // Easing only creeps closer, so the last bit is snapped; the equality test above can then end
    // the work.
    if (_target - _shown < 1e-4f) _shown = _target;
    Apply(_shown);
}

void HoleGrowth::OnGamePreReset() {
    _target = 0;
    _shown = 0;
    Apply(0);
}

void HoleGrowth::Apply(float growth) {
    Gulfway::HoleMaterialUpdater* hole = feed.Get();
    if (!hole) return;
    const float scale = 1 + growth;
    hole->GetTransform().SetLocalScale({scale, scale, scale});
    hole->radius = radius * scale;
    // Only during a run: the fail and win framings are the camera's own.
    if (engine::Transform* eye = camera.Get(); eye && GameManager::IsRunning())
        eye->SetLocalPosition(cameraAt + pullBack * (growth / MaxGrowth));
}

} // namespace content::hole

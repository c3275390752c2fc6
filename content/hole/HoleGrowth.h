// HoleGrowth: the hole keeps what it swallows during a level. Each catch widens it a little
// for good (up to MaxGrowth), the ground's cut widening with it, and the camera pulls back as
// it grows so the road ahead stays in view. The quick-catch enlargement plays on top. A reset
// puts the hole back to its first size.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "template/hole/HoleMaterialUpdater.h"

namespace content::hole {

/// Growth per catch, and the most a level's catches add (a fraction of the first size).
inline constexpr float GrowthPerCatch = 0.0025f;
inline constexpr float MaxGrowth = 0.35f;

class HoleGrowth : public engine::Component {
public:
    engine::Ref<Gulfway::HoleMaterialUpdater> feed; ///< on the steered hole; its scale is set here
    engine::Ref<engine::Transform> camera;
    engine::Vector3 cameraAt; ///< the camera's place during a run (local)
    engine::Vector3 pullBack; ///< added to it at the most growth
    float radius = 1;         ///< the cut at the first size, world units

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnObstacleHit();
    void OnGamePreReset();

private:
    void Apply(float growth);
    float _target = 0; ///< what the catches added
    float _shown = 0;  ///< eased towards it
};

} // namespace content::hole

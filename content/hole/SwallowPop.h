// SwallowPop: what a player sees of each catch: a "+1" rising over the hole and fading, and a
// small burst of sparkles from its mouth. The "+1"s are a fixed ring of labels reused in turn,
// so a streak of catches makes nothing new; a reset clears them.
#pragma once

#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace content::hole {

inline constexpr int PopLabels = 6;

class SwallowPop : public engine::Component {
public:
    std::array<engine::Ref<engine::Text>, PopLabels> labels;
    engine::Ref<engine::ParticleSystem> sparkles;

    void Awake() override;
    void OnDestroy() override;
    void OnObstacleHit();
    void OnGamePreReset();

private:
    struct Pop {
        engine::Tween rise, fade;
    };
    std::array<Pop, PopLabels> _pops{};
    int _next = 0;
};

} // namespace content::hole

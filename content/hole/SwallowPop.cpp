/*
 * Shows a pop for each obstacle hit, driven by two game events that Awake subscribes to and
 * OnDestroy leaves. A hit takes the label at `_next` and restarts the two tweens stored under the
 * same index; a pre-reset stops them all and rewinds the ring.
 */
#include "content/hole/SwallowPop.h"

#include "framework/Events.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

namespace content::hole {
namespace {

constexpr float kRiseFrom = 1.2f, kRiseTo = 3.4f; // world units over the hole
constexpr float kSeconds = 0.6f;
constexpr int kSparkles = 6;

void Hide(engine::Text& label) {
    engine::Color c = label.GetColor();
    c.a = 0;
    label.SetColor(c);
}

} // namespace

void SwallowPop::Awake() {
    Events::ObstacleHitLayerChanger += {this, &SwallowPop::OnObstacleHit};
    Events::GamePreReset += {this, &SwallowPop::OnGamePreReset};
    for (const engine::Ref<engine::Text>& label : labels)
        if (label) Hide(*label);
}

void SwallowPop::OnDestroy() {
    Events::ObstacleHitLayerChanger -= {this, &SwallowPop::OnObstacleHit};
    Events::GamePreReset -= {this, &SwallowPop::OnGamePreReset};
}

void SwallowPop::OnObstacleHit() {
    if (engine::ParticleSystem* burst = sparkles.Get()) burst->Emit(kSparkles);
    const auto i = static_cast<std::size_t>(_next);
    // Moves on before the null checks, so an unset label costs only its own turn; after index 5
    // comes 0.
    _next = (_next + 1) % PopLabels;
    engine::Text* label = labels[i].Get();
    engine::Transform* canvas = label ? label->GetTransform().Parent() : nullptr;
    if (!canvas) return;
    Pop& pop = _pops[i];
    // A seventh hit within 0.6 s comes back to a label still in flight, whose old tweens would
    // fight the new ones over height and alpha.
    pop.rise.Kill(false);
    pop.fade.Kill(false);
    engine::Vector3 at = canvas->LocalPosition();
    at.y = kRiseFrom;
    canvas->SetLocalPosition(at);
    engine::Color c = label->GetColor();
    c.a = 1;
    label->SetColor(c);
    pop.rise = engine::Tweens::MoveLocalY(*canvas, kRiseTo, kSeconds);
    // InQuad keeps the text readable early on: halfway through, alpha is still 0.75.
    pop.fade = engine::Tweens::Fade(*label, 0, kSeconds).SetEase(engine::Ease::InQuad);
}

void SwallowPop::OnGamePreReset() {
    for (std::size_t i = 0; i < _pops.size(); ++i) {
        _pops[i].rise.Kill(false);
        _pops[i].fade.Kill(false);
        if (engine::Text* label = labels[i].Get()) Hide(*label);
    }
    if (engine::ParticleSystem* burst = sparkles.Get()) burst->Clear();
    _next = 0;
}

} // namespace content::hole

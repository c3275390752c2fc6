/*
 * Two writers take turns on currentProgress, and isIncreased decides which: while it is false,
 * catches add and Update drains; while it is true, both stand back and a tween owns the value.
 * RunEffect sets the flag and starts the tweens, and the finish step of the longest sequence
 * clears it again. A reset cuts across this from any state.
 */
#include "template/hole/HoleIncreaser.h"

#include <algorithm>

#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

namespace Gulfway {
namespace {
constexpr float kScaleSeconds = 0.2f;
constexpr float kPulseSeconds = 0.2f;
constexpr const char* kPulseId = "c";
} // namespace

void HoleIncreaser::Awake() {
    Events::ObstacleHitLayerChanger += {this, &HoleIncreaser::OnObstacleHit};
    Events::GamePreReset += {this, &HoleIncreaser::OnGamePreReset};
}

// Mirrors the subscriptions made in Awake, so that the events do not go on calling a destroyed
// object.
void HoleIncreaser::OnDestroy() {
    Base::OnDestroy();
    Events::ObstacleHitLayerChanger -= {this, &HoleIncreaser::OnObstacleHit};
    Events::GamePreReset -= {this, &HoleIncreaser::OnGamePreReset};
}

void HoleIncreaser::OnValidate() {
    increaseCoefficient = std::clamp(increaseCoefficient, 0.0f, 1.0f);
    timeToLose = std::max(timeToLose, 0.0f);
    effectDuration = std::max(effectDuration, 0.0f);
}

void HoleIncreaser::Update() {
    if (isIncreased) return;
    // No drain time means nothing carries over to the next frame (and no division by zero).
    if (timeToLose <= 0) {
        currentProgress = 0;
        return;
    }
    // The drain is linear: with timeToLose 2, a frame of 0.02 s takes off 0.01.
    currentProgress = std::max(currentProgress - engine::Time::DeltaTime() / timeToLose, 0.0f);
}

void HoleIncreaser::OnObstacleHit() {
    if (isIncreased) return;
    currentProgress += increaseCoefficient; // not capped before the test: 4 x 0.3 reaches 1.2
    // Catches must outpace the drain: at 0.5 per catch, 0.4 s apart, with timeToLose 2, the
    // progress reads 0.5, 0.8, then 1.1, and the third starts the effect.
    if (currentProgress >= 1.0f) RunEffect();
}

void HoleIncreaser::SetSaturation(float value) {
    if (holeMaterial) holeMaterial->SetFloat(ColorSaturationID, value);
}

void HoleIncreaser::RunEffect() {
    isIncreased = true;
    SoundManager::Cue(sounds::Growth);
    // The tween callbacks hold this reference instead of a raw pointer and do nothing once the
    // object is gone.
    engine::Ref<HoleIncreaser> self(this);
    auto saturation = [self](float v) {
        if (HoleIncreaser* h = self.Get()) h->SetSaturation(v);
    };
    Sequence({Scale(effectScale, kScaleSeconds).SetEase(engine::Ease::OutBack)});
    Sequence({engine::Tweens::Float(0, 1, kPulseSeconds, saturation).SetEase(engine::Ease::InSine)})
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetId(kPulseId);
    Sequence({engine::Tweens::Float(1, 0, effectDuration,
                                    [self](float v) {
                                        if (HoleIncreaser* h = self.Get()) h->currentProgress = v;
                                    }),
              OnFinish([self, saturation] {
                  HoleIncreaser* h = self.Get();
                  if (!h) return;
                  // Cleared before the shrink that follows, so new catches count while the hole is
                  // still returning to scale 1.
                  h->isIncreased = false;
                  // The pulse loops without end, so it is stopped before the fade starts;
                  // otherwise both would write the saturation.
                  h->KillSequence(kPulseId, false);
                  h->Sequence(
                      {engine::Tweens::Float(1, 0, kPulseSeconds, saturation).SetEase(engine::Ease::InSine)});
              }),
              Scale(1.0f, kScaleSeconds).SetEase(engine::Ease::InSine)});
}

void HoleIncreaser::OnGamePreReset() {
    // Stops the tweens before the values are restored, or a running one could overwrite them. The
    // flag is cleared by hand because a reset does not wait for the effect's finish step.
    KillSequences(false);
    currentProgress = 0;
    isIncreased = false;
    GetTransform().SetLocalScale(engine::Vector3::One());
    SetSaturation(0);
}

} // namespace Gulfway

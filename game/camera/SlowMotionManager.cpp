/*
 * Lowers and restores the global time scale after a failure, carrying the physics step along.
 * Every change goes through SetTimeScale, which starts from the step read in Awake, so repeated
 * changes do not compound.
 */
#include "game/camera/SlowMotionManager.h"

#include "framework/Events.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

namespace Gulfway {

void SlowMotionManager::Awake() {
    initFixedDeltaTime = engine::Time::FixedDeltaTime();
    Events::GamePreReset += {this, &SlowMotionManager::OnGamePreReset};
    Events::GameFailed += {this, &SlowMotionManager::OnGameFailed};
}

void SlowMotionManager::OnDestroy() {
    Events::GamePreReset -= {this, &SlowMotionManager::OnGamePreReset};
    Events::GameFailed -= {this, &SlowMotionManager::OnGameFailed};
    if (_timeChanged) SetTimeScale(1);
}

void SlowMotionManager::SetTimeScale(float scale) {
    engine::Time::SetTimeScale(scale);
    // The scale is read back so that the step and the flag follow what the engine holds. A
    // configured step of 0.02 at scale 0.5 becomes 0.01.
    const float applied = engine::Time::TimeScale();
    engine::Time::SetFixedDeltaTime(initFixedDeltaTime * applied);
    _timeChanged = applied != 1.0f;
}

void SlowMotionManager::OnGameFailed() {
    // The sequence dies with this component (disable step), but a weak handle costs nothing.
    const auto setter = [self = engine::Ref<SlowMotionManager>(this)](float value) {
        if (SlowMotionManager* manager = self.Get()) manager->SetTimeScale(value);
    };
    Sequence({engine::Tweens::Float(1.0f, 0.5f, 0.4f, setter).SetEase(engine::Ease::InSine), Delay(0.5f),
              engine::Tweens::Float(0.5f, 1.0f, 0.3f, setter).SetEase(engine::Ease::InSine)});
}

void SlowMotionManager::OnGamePreReset() {
    // The ramp has to end first, or its next value would replace the 1 set below.
    KillSequences(false);
    SetTimeScale(1);
}

} // namespace Gulfway

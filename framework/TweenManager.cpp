#include "framework/TweenManager.h"

#include "framework/Events.h"
#include "platform/tween/Tweens.h"

namespace Torvane::Core {

void TweenManager::Initialize() {
    Subscribe();
    InitializeTweenEngine();
}

void TweenManager::Subscribe() {
    // The events outlive runtimes: a test process brings this service up once per runtime, so
    // a registration left by an earlier one is dropped first (in the game there is none).
    Events::ApplicationResumed -= &TweenManager::OnApplicationResumed;
    Events::ApplicationPaused -= &TweenManager::OnApplicationPaused;
    Events::ApplicationResumed += &TweenManager::OnApplicationResumed;
    Events::ApplicationPaused += &TweenManager::OnApplicationPaused;
}

void TweenManager::InitializeTweenEngine() {
    engine::Tweens::SetRecycling(false);
    engine::Tweens::SetSafeMode(false);
    engine::Tweens::SetLogLevel(engine::TweenLogLevel::ErrorsOnly);
    engine::Tweens::Reserve(500, 100);
    engine::Tweens::SetDefaultEase(engine::Ease::Linear);
    engine::Tweens::SetDefaultUpdateType(engine::UpdateType::Normal);
    engine::Tweens::SetSafeMode(false);
}

void TweenManager::OnApplicationPaused() {
    engine::Tweens::PauseAll();
}

void TweenManager::OnApplicationResumed() {
    engine::Tweens::PlayAll();
}

} // namespace Torvane::Core

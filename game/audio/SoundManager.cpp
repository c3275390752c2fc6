/*
 * Turns game events into sounds on one audio source and thins out the frequent ones. Gameplay
 * sounds pass through PlayLimited, which checks and raises the shared counter, while clicks and
 * skin sounds go straight to PlaySound, which schedules the decrease for both kinds.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "framework/Events.h"
#include "game/common/Names.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

void SoundManager::Awake() {
    instance = this;
    Events::RequestClickSound += {this, &SoundManager::OnClickSound};
    Events::ShowStore += {this, &SoundManager::OnClickSound};
    Events::CloseStore += {this, &SoundManager::OnClickSound};
    Events::BallSkinSelected += {this, &SoundManager::OnBallSkinSelected};
    Events::HoleSkinSelected += {this, &SoundManager::OnHoleSkinSelected};
    Events::BallSkinUnlocked += {this, &SoundManager::OnBallSkinUnlocked};
    Events::HoleSkinUnlocked += {this, &SoundManager::OnHoleSkinUnlocked};
    Events::SkinUnlockFailed += {this, &SoundManager::OnSkinUnlockFailed};
    Events::ObstacleHitLayerChanger += {this, &SoundManager::OnObstacleHit};
    Events::GameSucceed += {this, &SoundManager::OnGameSucceed};
}

// Mirrors the registrations in Awake one for one; an event added there needs its removal here.
void SoundManager::OnDestroy() {
    Events::RequestClickSound -= {this, &SoundManager::OnClickSound};
    Events::ShowStore -= {this, &SoundManager::OnClickSound};
    Events::CloseStore -= {this, &SoundManager::OnClickSound};
    Events::BallSkinSelected -= {this, &SoundManager::OnBallSkinSelected};
    Events::HoleSkinSelected -= {this, &SoundManager::OnHoleSkinSelected};
    Events::BallSkinUnlocked -= {this, &SoundManager::OnBallSkinUnlocked};
    Events::HoleSkinUnlocked -= {this, &SoundManager::OnHoleSkinUnlocked};
    Events::SkinUnlockFailed -= {this, &SoundManager::OnSkinUnlockFailed};
    Events::ObstacleHitLayerChanger -= {this, &SoundManager::OnObstacleHit};
    Events::GameSucceed -= {this, &SoundManager::OnGameSucceed};
}

void SoundManager::PlayLimited(const engine::AudioClipPtr& clip, int limit) {
    // The test runs before the increase, so from a counter of 0 a limit of 1 lets two sounds
    // through in quick succession (0, then 1) and drops the third at 2.
    if (totalSounds > limit) return;
    ++totalSounds;
    PlaySound(clip);
}

void SoundManager::PlaySound(const engine::AudioClipPtr& clip) {
    engine::AudioSource* s = source.Get();
    if (!clip || !s) return;
    s->SetClip(clip);
    s->Play();
    // The decrease rides on a scale tween of "_TEMP_", the scene's timer carrier.
    engine::GameObject* temp = engine::GameObject::Find(names::Temp);
    if (!temp) return;
    // The tween can complete after this manager is gone, so the callback holds a Ref and checks it
    // instead of capturing the raw pointer.
    engine::Ref<SoundManager> self(this);
    // The tween serves only as a timer. At a count of 2 the decrease comes after 2 * 0.05 + 0.03 =
    // 0.13 s, and a negative count is clamped to no delay.
    engine::Tweens::Scale(temp->GetTransform(), engine::Vector3::Zero(), 0.03f)
        .SetDelay(std::max(0.0f, static_cast<float>(totalSounds) * 0.05f))
        .OnComplete([self] {
            if (SoundManager* m = self.Get()) --m->totalSounds;
        });
}

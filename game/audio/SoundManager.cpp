/*
 * Turns game events into sound along two paths. PlaySound puts a clip on the source and schedules
 * one decrease of the shared counter, which PlayLimited checks and raises first; PlayEffect and
 * PlaySting play one-shots on the same source and leave the counter alone. Awake subscribes the
 * handlers and sets the instance that Cue goes through, and OnDestroy removes the handlers.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>

#include "framework/Events.h"
#include "game/audio/SoundNames.h"
#include "game/common/Names.h"
#include "platform/audio/Music.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"

using Torvane::Events;

void SoundManager::Awake() {
    instance = this;
    ApplyStoredSwitches();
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
    Events::GameFailed += {this, &SoundManager::OnGameFailed};
    Events::GameStart += {this, &SoundManager::OnGameStart};
    Events::GamePreReset += {this, &SoundManager::OnGamePreReset};
}

// Mirrors the list in Awake entry for entry; a handler added there needs its removal here, or the
// event keeps an entry for a destroyed object.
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
    Events::GameFailed -= {this, &SoundManager::OnGameFailed};
    Events::GameStart -= {this, &SoundManager::OnGameStart};
    Events::GamePreReset -= {this, &SoundManager::OnGamePreReset};
}

void SoundManager::ApplyStoredSwitches() {
    // With nothing stored, both switches read 1, which is on.
    engine::Music::SetSwitches(engine::PlayerPrefs::GetInt(keys::Sound, 1) != 0,
                               engine::PlayerPrefs::GetInt(keys::Music, 1) != 0);
}

const engine::AudioClipPtr* SoundManager::FindEffect(std::string_view name) const {
    // Empty slots are skipped and the first clip of a name wins. The result points into effects,
    // so it must not be kept across a change to that list.
    for (const auto& clip : effects)
        if (clip && clip->Name() == name) return &clip;
    return nullptr;
}

void SoundManager::PlayEffect(std::string_view name, float pitch) {
    engine::AudioSource* s = source.Get();
    const engine::AudioClipPtr* clip = FindEffect(name);
    if (s && clip) s->PlayOneShot(*clip, 1, pitch);
}

void SoundManager::Cue(std::string_view name, float pitch) {
    if (SoundManager* sound = instance.Get()) sound->PlayEffect(name, pitch);
}

void SoundManager::PlaySting(const engine::AudioClipPtr& clip) {
    engine::AudioSource* s = source.Get();
    if (!clip || !s) return;
    s->PlayOneShot(clip);
    engine::Music::Duck(static_cast<float>(clip->Length()));
}

void SoundManager::OnGameSucceed() {
    PlaySound(levelComplete);
    if (!levelComplete) return;
    const engine::AudioClipPtr* stars = FindEffect(sounds::Stars);
    // The music stays lowered until the later of the two ends: with a 2 s fanfare and 1.8 s stars
    // at the default delay, 0.45 + 1.8 = 2.25 s.
    const double starsEnd = stars ? starsDelay + (*stars)->Length() : 0.0;
    engine::Music::Duck(static_cast<float>(std::max(levelComplete->Length(), starsEnd)));
    if (!stars) return;
    engine::Ref<SoundManager> self(this);
    // OnGamePreReset cancels this timer by its name, so the two strings must match.
    Invoke("Stars", starsDelay, [self] {
        if (SoundManager* m = self.Get()) m->PlayEffect(sounds::Stars);
    });
}

void SoundManager::OnGameFailed() {
    if (const engine::AudioClipPtr* fail = FindEffect(sounds::Fail)) PlaySting(*fail);
}

void SoundManager::OnGameStart() {
    PlayEffect(sounds::Start);
}

void SoundManager::OnGamePreReset() {
    CancelInvoke("Stars"); // a win's stars do not ring into the next run
}

void SoundManager::PlayLimited(const engine::AudioClipPtr& clip, int limit) {
    // With limit 1, sounds pass at counts 0 and 1, and a third is refused while the count is 2.
    // Raising comes before PlaySound because the delay there uses the new count: from 0 it is 0.05
    // + 0.03 = 0.08 s.
    if (totalSounds > limit) return;
    ++totalSounds;
    PlaySound(clip);
}

// Unlimited sounds lower the count without raising it, so it may be negative here; at -2 the delay
// would be -0.1 s, and is held at 0.
void SoundManager::PlaySound(const engine::AudioClipPtr& clip) {
    engine::AudioSource* s = source.Get();
    if (!clip || !s) return;
    s->SetClip(clip);
    s->Play();
    // The decrease rides on a scale tween of "_TEMP_", the scene's timer carrier.
    const float delay = std::max(0.0f, static_cast<float>(totalSounds) * 0.05f);
    // The tween runs on another object and may complete after this manager is gone, so the
    // callback checks the Ref first.
    engine::Ref<SoundManager> self(this);
    auto lower = [self] {
        if (SoundManager* m = self.Get()) --m->totalSounds;
    };
    engine::GameObject* temp = engine::GameObject::Find(names::Temp);
    // A scene without the timer carrier still lowers the counter, on a timer of the same length
    // (without it the first limited sounds would be the last).
    if (!temp) return Invoke("LowerCount", delay + 0.03f, lower);
    engine::Tweens::Scale(temp->GetTransform(), engine::Vector3::Zero(), 0.03f)
        .SetDelay(delay)
        .OnComplete(lower);
}

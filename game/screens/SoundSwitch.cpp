/*
 * Treats the stored setting as the single source of truth: Toggle writes it, and Apply reads it
 * back to set both the mute and the label.
 */
#include "game/screens/SoundSwitch.h"

#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "platform/audio/AudioSource.h"
#include "platform/storage/PlayerPrefs.h"

namespace Gulfway::UI {

bool SoundSwitch::SoundOn() {
    return engine::PlayerPrefs::GetInt(keys::Sound, 1) != 0;
}

void SoundSwitch::Toggle() {
    engine::PlayerPrefs::SetInt(keys::Sound, SoundOn() ? 0 : 1);
    Apply();
}

void SoundSwitch::Start() {
    Apply();
}

void SoundSwitch::Apply() {
    const bool on = SoundOn();
    // Without a sound manager or source the choice is still stored and the label still updated.
    if (SoundManager* sound = SoundManager::instance.Get())
        if (engine::AudioSource* source = sound->source.Get()) source->SetMute(!on);
    if (engine::Text* text = label.Get()) text->SetText(on ? "SOUND ON" : "SOUND OFF");
}

} // namespace Gulfway::UI

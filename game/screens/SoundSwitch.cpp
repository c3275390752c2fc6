/*
 * Steps through three sound choices held as two stored switches. Toggle works out the next pair
 * from the present one and stores it, then Apply passes it to the sound manager and rewrites the
 * label from the store.
 */
#include "game/screens/SoundSwitch.h"

#include "game/audio/SoundManager.h"
#include "game/common/Names.h"
#include "platform/storage/PlayerPrefs.h"

namespace Gulfway::UI {

bool SoundSwitch::SoundOn() {
    return engine::PlayerPrefs::GetInt(keys::Sound, 1) != 0;
}

bool SoundSwitch::MusicOn() {
    return engine::PlayerPrefs::GetInt(keys::Music, 1) != 0;
}

void SoundSwitch::Toggle() {
    const bool sound = SoundOn();
    const bool music = MusicOn();
    // all on -> sound off -> music off -> all on
    const bool nextSound = !sound || !music;
    // As sound/music, 1/1 gives 0/0, then 1/0, then 1/1; a stored 0/1 also goes to 1/0.
    const bool nextMusic = sound && !music;
    engine::PlayerPrefs::SetInt(keys::Sound, nextSound ? 1 : 0);
    engine::PlayerPrefs::SetInt(keys::Music, nextMusic ? 1 : 0);
    Apply();
}

void SoundSwitch::Start() {
    Apply();
}

void SoundSwitch::Apply() {
    SoundManager::ApplyStoredSwitches();
    const char* text = !SoundOn() ? "SOUND OFF" : !MusicOn() ? "MUSIC OFF" : "SOUND ON";
    if (engine::Text* l = label.Get()) l->SetText(text);
}

} // namespace Gulfway::UI

/*
 * Passes each static call on to the audio system that AudioSystem::Find returns at that moment.
 * Nothing is kept between calls, so a request made while Find gives null is dropped, not replayed
 * once a system exists.
 */
#include "platform/audio/Music.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

void Music::Play(const AudioClipPtr& track) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->PlayMusic(track);
}

void Music::Stop(float fadeSeconds) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->StopMusic(fadeSeconds);
}

void Music::Duck(float seconds) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->DuckMusic(seconds);
}

void Music::SetPaused(bool paused) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetMusicPaused(paused);
}

void Music::SetSwitches(bool soundOn, bool musicOn) {
    if (AudioSystem* audio = AudioSystem::Find()) audio->SetSwitches(soundOn, musicOn);
}

} // namespace engine

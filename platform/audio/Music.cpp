#include "platform/audio/Music.h"

#include "platform/audio/AudioSystem.h"

namespace engine {

namespace {
AudioSystem* System() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<AudioSystem>() : nullptr;
}
} // namespace

void Music::Play(const AudioClipPtr& track) {
    if (AudioSystem* audio = System()) audio->PlayMusic(track);
}

void Music::Stop(float fadeSeconds) {
    if (AudioSystem* audio = System()) audio->StopMusic(fadeSeconds);
}

void Music::Duck(float seconds) {
    if (AudioSystem* audio = System()) audio->DuckMusic(seconds);
}

void Music::SetPaused(bool paused) {
    if (AudioSystem* audio = System()) audio->SetMusicPaused(paused);
}

void Music::SetSwitches(bool soundOn, bool musicOn) {
    if (AudioSystem* audio = System()) audio->SetSwitches(soundOn, musicOn);
}

} // namespace engine

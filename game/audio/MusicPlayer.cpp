/*
 * Hands the scene's track to the engine's shared music player.
 */
#include "game/audio/MusicPlayer.h"

#include "platform/audio/Music.h"

void MusicPlayer::Start() {
    engine::Music::Play(track);
}

void MusicPlayer::OnDestroy() {
    engine::Music::Stop();
}

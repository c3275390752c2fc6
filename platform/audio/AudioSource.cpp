/*
 * Playing is judged by the clock, not by the mixer: Play notes the real time and the clip's
 * length, and IsPlaying compares them, so a source counts as playing even with no audio system.
 * The voice id from the last Play ties the source to its sound. Handed back on the next Play, it
 * names the sound to replace, and Stop and ApplyGain reach the mixer through it.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    ApplyGain();
}

void AudioSource::ApplyGain() {
    // An idle source only keeps the new value; the next Play passes it on.
    if (!IsPlaying()) return;
    if (AudioSystem* system = AudioSystem::Find()) system->SetGain(_voice, _mute ? 0.0f : _volume);
}

void AudioSource::Play() {
    if (!_clip) {
        if (!_warnedNoClip) Debug::LogWarning("audio: the source on '" + Name() + "' has no clip to play");
        _warnedNoClip = true;
        return;
    }
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("audio: the source on '" + Name() + "' is disabled; '" + _clip->Name() +
                          "' not played");
        return;
    }
    _playing = true;
    _startedAt = Time::RealtimeSinceStartup();
    // Copied, since SetClip may change _clip while this sound still runs.
    _length = _clip->Length();
    if (AudioSystem* system = AudioSystem::Find())
        _voice = system->Play(_clip, Name(), _volume, _mute, _voice);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale, float pitch) {
    if (!clip) return;
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning("audio: the source on '" + Name() + "' is disabled; '" + clip->Name() +
                          "' not played");
        return;
    }
    // The empty id replaces nothing, and the new voice's id is dropped, so Stop and SetVolume
    // cannot reach a one-shot.
    if (AudioSystem* system = AudioSystem::Find())
        (void)system->Play(clip, Name(), std::clamp(_volume * volumeScale, 0.0f, 1.0f), _mute, {}, pitch);
}

void AudioSource::Stop() {
    _playing = false;
    if (AudioSystem* system = AudioSystem::Find()) system->Stop(_voice);
}

bool AudioSource::IsPlaying() const {
    return _playing && Time::RealtimeSinceStartup() - _startedAt < _length;
}

void AudioSource::OnDisable() {
    if (_playing) Stop();
}

void AudioSource::OnDestroy() {
    if (_playing) Stop();
}

} // namespace engine

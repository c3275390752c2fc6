// AudioSource: a component that plays one clip at a time; playing replaces what it was
// playing. Volume (0..1) and mute apply at once, also to the sound under way. PlayOneShot
// plays a clip beside that one, on a voice of its own, and leaves it to end by itself.
//
// It plays through the runtime's AudioSystem (silently when there is none). A source that
// has no clip, or is disabled, plays nothing and says so in the log (once per source for a
// missing clip). Disabling or destroying the source stops its sound.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    /// The clip the next Play starts (may be null).
    [[nodiscard]] const AudioClipPtr& Clip() const { return _clip; }
    /// Takes effect at the next Play.
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    [[nodiscard]] float Volume() const { return _volume; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    [[nodiscard]] bool Mute() const { return _mute; }
    void SetMute(bool mute);

    /// Starts the clip from its beginning, stopping what this source was playing.
    void Play();
    /// Plays `clip` once at the source's volume times `volumeScale` and at `pitch`, without
    /// stopping what the source plays (nothing for a null clip or a disabled source).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1, float pitch = 1);
    /// Silences the source at once (its one-shots play on).
    void Stop();
    /// True from Play until the clip's length has passed in real time (or Stop).
    [[nodiscard]] bool IsPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyGain();

    AudioClipPtr _clip;
    float _volume = 1.0f;
    bool _mute = false;
    bool _playing = false;
    bool _warnedNoClip = false;
    VoiceId _voice;
    double _startedAt = 0;
    double _length = 0;
};

} // namespace engine

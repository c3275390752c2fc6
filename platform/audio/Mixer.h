// Mixer: the one place sound is mixed, the same for a window, headless runs and the browser. It
// renders mono 16-bit samples at Rate on the game's thread; the backends only play what it made
// and the recorder keeps it, so what a device hears and what a file holds are the same samples.
//
// Voices play clips (resampled from their rate, optionally pitched or looped) on one of two
// buses. The music bus is ducked under stings and faded out while the game is paused (its
// voices hold their place once silent and go on from there). The voice count is fixed; a play
// with every voice busy takes the quietest effect's voice (the oldest among equals), and one
// clip plays on a few voices at most (a burst of the same pickup restarts its oldest one rather
// than piling up). A soft limiter over the sum keeps what is left of a pile from clipping.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/AudioClip.h"

namespace engine {

enum class AudioBus : std::uint8_t { Effects, Music };

/// Levels and timings of the mix (gains 0..1 of full scale, times in seconds).
struct MixerLevels {
    float effects = 0.55f;
    float music = 0.3f;
    float duck = 0.3f;        ///< the music's level under a sting, as a share of its own
    float duckDown = 0.06f;   ///< time to reach the ducked level
    float duckUp = 0.6f;      ///< time to come back after the sting
    float pauseFade = 0.5f;   ///< time of the fade out on pause and in on resume
    float limiterKnee = 0.7f; ///< the limiter leaves samples below this untouched
};

/// A voice handed out by Play; stale once the voice ends or is taken by another play.
struct VoiceId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; ///< 0 = no voice
    explicit operator bool() const { return generation != 0; }
    bool operator==(const VoiceId&) const = default;
};

class Mixer {
public:
    static constexpr int Rate = 22050;
    static constexpr std::size_t VoiceLimit = 24;
    /// Voices one clip plays on at once.
    static constexpr std::size_t ClipVoiceLimit = 3;

    explicit Mixer(MixerLevels levels = {})
        : _levels(levels) {}

    /// Starts `clip` from its start. `pitch` scales its speed (2 = an octave up). Empty for a
    /// missing or empty clip.
    VoiceId Play(const AudioClipPtr& clip, AudioBus bus, float gain, float pitch = 1, bool loop = false);
    void Stop(VoiceId voice);
    /// Fades the voice to silence over `seconds`, then ends it.
    void FadeOut(VoiceId voice, float seconds);
    void SetGain(VoiceId voice, float gain);
    [[nodiscard]] bool IsPlaying(VoiceId voice) const;
    [[nodiscard]] std::size_t ActiveVoices() const;
    /// Plays taken from a busy voice since the start.
    [[nodiscard]] std::uint64_t VoicesTaken() const { return _taken; }
    void StopAll();

    /// Holds the music at the ducked level for `seconds` from now (a longer hold wins).
    void Duck(float seconds);
    void SetMusicPaused(bool paused);
    [[nodiscard]] bool MusicPaused() const { return _musicPaused; }
    /// The music bus's gain now: its level times the duck and the pause fade.
    [[nodiscard]] float MusicGain() const { return _levels.music * _duckGain * _pauseGain; }
    [[nodiscard]] const MixerLevels& Levels() const { return _levels; }

    /// Mixes the next `out.size()` samples.
    void Render(std::span<std::int16_t> out);
    /// Samples rendered since the start.
    [[nodiscard]] std::uint64_t Rendered() const { return _rendered; }

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0; // in clip frames
        double step = 1;     // clip frames per output sample
        float gain = 1;
        float fade = 1;     // 1 until a fade out runs it down to 0
        float fadeStep = 0; // per sample, while fading
        std::uint64_t started = 0;
        std::uint32_t generation = 0;
        AudioBus bus = AudioBus::Effects;
        bool loop = false;
        bool active = false;
    };
    static constexpr std::size_t Block = 256;

    Voice* Find(VoiceId voice);
    [[nodiscard]] const Voice* Find(VoiceId voice) const;
    std::size_t FreeSlot(const AudioClip* clip);
    void RenderBlock(std::span<std::int16_t> out);
    void MixVoice(Voice& v, std::size_t count, const float* busGain);

    MixerLevels _levels;
    std::array<Voice, VoiceLimit> _voices{};
    std::array<float, Block> _sum{};
    std::array<float, Block> _musicGains{};
    std::uint64_t _rendered = 0;
    std::uint64_t _duckUntil = 0;
    std::uint64_t _taken = 0;
    std::uint32_t _generations = 0;
    float _duckGain = 1;
    float _pauseGain = 1;
    bool _musicPaused = false;
};

} // namespace engine

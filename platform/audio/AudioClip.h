// AudioClip: a sound in memory, 16-bit PCM samples, mono or stereo, at its own sample rate.
//
// Clips are immutable assets shared by pointer; sources and the audio backend keep them alive
// while they play. They come from WAV files (WavFile), from code (AudioSynth), or from samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace engine {

class AudioClip final : public Asset {
public:
    /// `samples` interleaved by channel (L, R, L, R... for stereo); channels is 1 or 2,
    /// sampleRate in Hz (> 0).
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] int SampleRate() const { return _sampleRate; }
    [[nodiscard]] int Channels() const { return _channels; }
    [[nodiscard]] const std::vector<std::int16_t>& Samples() const { return _samples; }
    /// Samples per channel.
    [[nodiscard]] std::size_t FrameCount() const {
        return _samples.size() / static_cast<std::size_t>(_channels);
    }
    /// Seconds.
    [[nodiscard]] double Length() const { return double(FrameCount()) / _sampleRate; }

    /// Loads a WAV file (see WavFile); on failure logs the file and the reason and returns null,
    /// so the sound is simply missing.
    [[nodiscard]] static std::shared_ptr<const AudioClip> LoadWav(const std::filesystem::path& path);

private:
    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine

/*
 * Builds clips whose rate and channel count are forced into a usable form and whose samples make
 * whole frames, and turns a failed WAV read into a logged null.
 */
#include "platform/audio/AudioClip.h"

#include <cassert>

#include "platform/audio/WavFile.h"
#include "platform/core/Debug.h"

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name))
    , _sampleRate(sampleRate > 0 ? sampleRate : 1)
    , _channels(channels == 2 ? 2 : 1)
    , _samples(std::move(samples)) {
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    // Drops a trailing partial frame: 7 stereo samples give FrameCount 3, so 6 stay.
    _samples.resize(FrameCount() * static_cast<std::size_t>(_channels)); // whole frames only
}

AudioClipPtr AudioClip::LoadWav(const std::filesystem::path& path) {
    auto clip = WavFile::ReadFile(path);
    if (!clip) {
        Debug::LogError("audio: " + clip.Error() + "; the sound will not play");
        return nullptr;
    }
    return std::move(clip).Value();
}

} // namespace engine

// NullAudioBackend: plays nothing. Used headless and whenever no audio device opens; what was
// asked to play is still recorded by the audio system (AudioSystem::Played()).
#pragma once

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string_view Name() const override { return "null"; }
    void Play(std::uint32_t, AudioClipPtr, float) override {}
    void Stop(std::uint32_t) override {}
    void SetGain(std::uint32_t, float) override {}
};

} // namespace engine

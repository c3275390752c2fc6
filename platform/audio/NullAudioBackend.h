// NullAudioBackend: plays nothing. Used headless and whenever no audio device opens; the audio
// system still mixes, records what was asked to play (AudioSystem::Played()) and can keep the
// mix (AudioSystem::StartRecording).
#pragma once

#include "platform/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
public:
    [[nodiscard]] std::string_view Name() const override { return "null"; }
    void Submit(std::span<const std::int16_t>) override {}
};

} // namespace engine

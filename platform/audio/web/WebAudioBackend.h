// WebAudioBackend: plays the mix through the page's Web Audio context (web build only): the
// blocks the mixer made, gathered a few frames at a time into buffers scheduled back to back.
//
// Browsers start audio only after a user gesture: the context is created suspended and
// resumed by the page's first touch, click or key, and until then the mix is dropped (the
// audio system still mixes and records it), so a touch does not release a burst of old sound.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/storage/Result.h"

namespace engine {

class WebAudioBackend final : public AudioBackend {
public:
    /// Creates the page's audio context; fails when the browser has no Web Audio.
    [[nodiscard]] static Result<std::unique_ptr<WebAudioBackend>> Open();
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    [[nodiscard]] std::string_view Name() const override { return "web"; }
    void Submit(std::span<const std::int16_t> samples) override;

    /// Whether the browser lets the context play yet (after the first gesture).
    [[nodiscard]] bool Running() const;

    /// Use Open.
    WebAudioBackend() = default;

private:
    static constexpr std::size_t kBlockSamples = 1024;
    std::vector<std::int16_t> _pending = [] {
        std::vector<std::int16_t> room;
        room.reserve(kBlockSamples * 8);
        return room;
    }();
};

} // namespace engine

// WebAudioBackend: plays voices through the page's Web Audio context (web build only). Each
// clip becomes one AudioBuffer the first time it plays (clips are immutable and kept alive
// here while their buffer exists); each voice is a buffer source through a gain node.
//
// Browsers start audio only after a user gesture: the context is created suspended and
// resumed by the page's first touch, click or key, and until then plays are dropped (the
// audio system still records them), so a touch does not release a burst of queued sounds.
#pragma once

#include <map>
#include <memory>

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
    void Play(std::uint32_t voice, AudioClipPtr clip, float gain) override;
    void Stop(std::uint32_t voice) override;
    void SetGain(std::uint32_t voice, float gain) override;

    /// Whether the browser lets the context play yet (after the first gesture).
    [[nodiscard]] bool Running() const;

    /// Use Open.
    WebAudioBackend() = default;

private:
    std::map<const AudioClip*, std::pair<AudioClipPtr, int>> _buffers; // clip -> (clip, buffer id)
};

} // namespace engine

// AudioSystem: the audio service of a runtime. It owns the backend, hands out voices to audio
// sources and keeps the record of every clip played, in order, whatever the backend (the
// app's --report lists it; tests read it).
//
// OpenBackend picks the backend: the null one when headless, otherwise an SDL device (the page's
// Web Audio in the browser), falling
// back (with a warning) to the null one when no device opens.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/AudioBackend.h"

namespace engine {

class Runtime;

/// One entry of the play record.
struct PlayedClip {
    std::string clip;   ///< the clip's name
    std::string source; ///< the name of the source's game object
    std::uint64_t frame = 0;
    double realtime = 0; ///< seconds since start-up
    float volume = 1;
    bool muted = false;
};

class AudioSystem {
public:
    /// Most recent entries kept in the play record (older ones are dropped, still counted).
    static constexpr std::size_t RecordLimit = 10000;

    /// Registers itself as `runtime`'s audio service; a null backend means NullAudioBackend.
    AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The null backend when `headless`, else an SDL device if one opens, else the null one.
    [[nodiscard]] static std::unique_ptr<AudioBackend> OpenBackend(bool headless);

    /// Lives as long as the system.
    [[nodiscard]] AudioBackend& Backend() { return *_backend; }
    /// What was played, oldest first (at most RecordLimit entries).
    [[nodiscard]] const std::deque<PlayedClip>& Played() const { return _played; }
    /// Every play since start, including entries dropped from the record.
    [[nodiscard]] std::uint64_t PlayedCount() const { return _playedCount; }

    // ---- for AudioSource ----
    /// A voice id of its own for one source (never 0).
    [[nodiscard]] std::uint32_t NewVoice() { return ++_lastVoice; }
    /// Records the play, then starts `clip` (never null) on `voice`.
    void Play(std::uint32_t voice, const AudioClipPtr& clip, std::string_view source, float volume,
              bool muted);
    void Stop(std::uint32_t voice) { _backend->Stop(voice); }
    void SetGain(std::uint32_t voice, float gain) { _backend->SetGain(voice, gain); }

private:
    Runtime& _runtime;
    std::unique_ptr<AudioBackend> _backend;
    std::deque<PlayedClip> _played;
    std::uint64_t _playedCount = 0;
    std::uint32_t _lastVoice = 0;
};

} // namespace engine

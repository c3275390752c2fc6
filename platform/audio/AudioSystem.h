// AudioSystem: the audio service of a runtime. It owns the backend, hands out voices to audio
// sources and keeps the record of every clip played, in order, whatever the backend (the
// app's --report lists it; tests read it).
//
// OpenBackend picks the backend: the null one when headless, otherwise an SDL device (the page's
// Web Audio in the browser), falling
// back (with a warning) to the null one when no device opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

/// The play record: the latest entries, oldest first, in a ring that stops growing at its
/// limit, so that once full a play overwrites the oldest entry and takes no memory.
class PlayRecord {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = PlayedClip;
        using difference_type = std::ptrdiff_t;
        using pointer = const PlayedClip*;
        using reference = const PlayedClip&;

        Iterator() = default;
        Iterator(const PlayRecord* record, std::size_t index)
            : _record(record)
            , _index(index) {}
        reference operator*() const { return (*_record)[_index]; }
        pointer operator->() const { return &(*_record)[_index]; }
        Iterator& operator++() {
            ++_index;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++_index;
            return before;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        const PlayRecord* _record = nullptr;
        std::size_t _index = 0;
    };

    explicit PlayRecord(std::size_t limit)
        : _limit(limit > 0 ? limit : 1) {}

    [[nodiscard]] std::size_t size() const { return _ring.size(); }
    [[nodiscard]] bool empty() const { return _ring.empty(); }
    /// `index` 0 is the oldest entry kept.
    [[nodiscard]] const PlayedClip& operator[](std::size_t index) const {
        return _ring[(_oldest + index) % _ring.size()];
    }
    [[nodiscard]] const PlayedClip& front() const { return (*this)[0]; }
    [[nodiscard]] const PlayedClip& back() const { return (*this)[_ring.size() - 1]; }
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, _ring.size()}; }

    /// The entry to fill for a new play: a new one, or the oldest once the ring is full (its
    /// strings keep their buffers).
    PlayedClip& Next() {
        if (_ring.size() < _limit) {
            // The whole ring at the first play: growing it would allocate again and again
            // through a long session (untouched pages cost nothing until used).
            if (_ring.capacity() < _limit) _ring.reserve(_limit);
            return _ring.emplace_back();
        }
        PlayedClip& slot = _ring[_oldest];
        _oldest = (_oldest + 1) % _ring.size();
        return slot;
    }

private:
    std::vector<PlayedClip> _ring;
    std::size_t _oldest = 0;
    std::size_t _limit;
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
    [[nodiscard]] const PlayRecord& Played() const { return _played; }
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
    PlayRecord _played{RecordLimit};
    std::uint64_t _playedCount = 0;
    std::uint32_t _lastVoice = 0;
};

} // namespace engine

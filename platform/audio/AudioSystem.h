// AudioSystem: the audio service of a runtime. It owns the mixer and the backend, mixes each
// frame's share of sound after the frame (by real time, so a slowed or paused game still
// sounds; nothing while the game is away, so the music holds with it), and keeps the record of
// every clip played, in order, and of every music track started, whatever the backend (the
// app's --report lists them; tests read them). StartRecording keeps the mix itself, sample for
// sample as the backend got it, for --audio-out.
//
// The sound switches: with sound off nothing plays or is recorded (music included); with music
// off the music alone stays silent.
//
// OpenBackend picks the backend: the null one when headless, otherwise an SDL device (the page's
// Web Audio in the browser), falling back (with a warning) to the null one when no device opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Runtime.h"
#include "platform/storage/Result.h"

namespace engine {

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

class AudioSystem final : public Subsystem {
public:
    /// Most recent entries kept in the play record (older ones are dropped, still counted).
    static constexpr std::size_t RecordLimit = 10000;
    /// The longest mix StartRecording keeps (30 minutes); later samples are not kept.
    static constexpr std::size_t RecordingLimit = std::size_t{Mixer::Rate} * 60 * 30;

    /// Registers itself as `runtime`'s audio service; a null backend means NullAudioBackend.
    AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The current runtime's audio system, or nullptr.
    [[nodiscard]] static AudioSystem* Find();

    /// The null backend when `headless`, else an SDL device if one opens, else the null one.
    [[nodiscard]] static std::unique_ptr<AudioBackend> OpenBackend(bool headless);

    /// Lives as long as the system.
    [[nodiscard]] AudioBackend& Backend() { return *_backend; }
    [[nodiscard]] Mixer& GetMixer() { return _mixer; }
    /// What was played, oldest first (at most RecordLimit entries).
    [[nodiscard]] const PlayRecord& Played() const { return _played; }
    /// Every play since start, including entries dropped from the record.
    [[nodiscard]] std::uint64_t PlayedCount() const { return _playedCount; }

    // ---- switches ----
    /// Sound off silences everything at once; music off the music alone.
    void SetSwitches(bool soundOn, bool musicOn);
    [[nodiscard]] bool SoundOn() const { return _soundOn; }
    [[nodiscard]] bool MusicOn() const { return _soundOn && _musicOn; }

    // ---- music ----
    /// Loops `track` on the music bus, fading out the one before; the same track already
    /// playing goes on. Recorded in MusicStarted when it starts to sound.
    void PlayMusic(const AudioClipPtr& track);
    /// Fades the music out and forgets the track.
    void StopMusic(float fadeSeconds = 0.3f);
    [[nodiscard]] const AudioClipPtr& MusicTrack() const { return _music; }
    /// The tracks started, in order.
    [[nodiscard]] const std::vector<std::string>& MusicStarted() const { return _musicStarted; }
    /// Lowers the music under a sting of `seconds`.
    void DuckMusic(float seconds) { _mixer.Duck(seconds); }
    /// Fades the music out while paused and back in on resume.
    void SetMusicPaused(bool paused) { _mixer.SetMusicPaused(paused); }

    // ---- the mix as a file ----
    /// Keeps every sample mixed from now on (up to RecordingLimit).
    void StartRecording();
    [[nodiscard]] const std::vector<std::int16_t>& Recording() const { return _recording; }
    /// Whether samples were mixed past RecordingLimit and not kept.
    [[nodiscard]] bool RecordingCut() const { return _recordingCut; }
    /// The recording as a 16-bit PCM WAV, written whole or not at all.
    [[nodiscard]] Status WriteRecording(const std::filesystem::path& path) const;

    // ---- for AudioSource ----
    /// Records the play and starts `clip` (never null) on the effects bus, in place of
    /// `replacing` when that still plays. Nothing (an empty voice) with the sound off.
    VoiceId Play(const AudioClipPtr& clip, std::string_view source, float volume, bool muted,
                 VoiceId replacing = {}, float pitch = 1);
    void Stop(VoiceId voice) { _mixer.Stop(voice); }
    void SetGain(VoiceId voice, float gain) { _mixer.SetGain(voice, gain); }

    /// Mixes the frame's real time (after the frame's rendering).
    void OnRender() override;
    /// Mixes `samples` at once (what a frame does; tests call it to step the mix alone).
    void Mix(std::size_t samples);

private:
    void StartMusicVoice();

    Runtime& _runtime;
    std::unique_ptr<AudioBackend> _backend;
    Mixer _mixer;
    std::vector<std::int16_t> _block;
    PlayRecord _played{RecordLimit};
    std::uint64_t _playedCount = 0;
    std::vector<std::string> _musicStarted;
    AudioClipPtr _music;
    VoiceId _musicVoice;
    std::vector<std::int16_t> _recording;
    double _owed = 0; // samples of real time not mixed yet (a frame's time is rarely whole samples)
    bool _recordingOn = false;
    bool _recordingCut = false;
    bool _soundOn = true;
    bool _musicOn = true;
};

} // namespace engine

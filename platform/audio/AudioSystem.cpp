/*
 * Turns frame time into sound. OnRender works out how many samples the frame is worth, and Mix has
 * the mixer render them in blocks, passing each block to the backend and, while recording, to the
 * recording. Effects arrive through Play, which fills a record entry before it starts a voice.
 * Music is held as a track and a voice apart, so the track outlives a switch-off and can start
 * again. The constructor registers the object with the runtime and the destructor takes it out
 * again, so the runtime must outlive it.
 */
#include "platform/audio/AudioSystem.h"

#include <cmath>

#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/WavFile.h"
#ifdef __EMSCRIPTEN__
#include "platform/audio/web/WebAudioBackend.h"
#else
#include "platform/audio/sdl/SdlAudioBackend.h"
#endif
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"

namespace engine {

namespace {
constexpr int kSubsystemOrder = 500; // after the frame's drawing, before a screenshot's
constexpr float kMusicCrossfade = 0.3f;
} // namespace

AudioSystem::AudioSystem(Runtime& runtime, std::unique_ptr<AudioBackend> backend)
    : _runtime(runtime)
    , _backend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    // Room for the longest frame the runtime lets pass, so mixing a frame never allocates.
    _block.resize(static_cast<std::size_t>(std::ceil(runtime.Clock().maximumDeltaTime * Mixer::Rate)) + 2);
    _runtime.SetService<AudioSystem>(this);
    _runtime.AddSubsystem(*this, kSubsystemOrder);
}

AudioSystem* AudioSystem::Find() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? runtime->GetService<AudioSystem>() : nullptr;
}

AudioSystem::~AudioSystem() {
    _runtime.RemoveSubsystem(*this);
    // Another system may have become the service since; that one stays registered.
    if (_runtime.GetService<AudioSystem>() == this) _runtime.SetService<AudioSystem>(nullptr);
}

std::unique_ptr<AudioBackend> AudioSystem::OpenBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
#ifdef __EMSCRIPTEN__
    auto device = WebAudioBackend::Open();
#else
    auto device = SdlAudioBackend::Open();
#endif
    if (!device) {
        Debug::LogWarning("audio: " + device.Error() + "; playing without sound");
        return std::make_unique<NullAudioBackend>();
    }
    return std::move(device).Value();
}

void AudioSystem::SetSwitches(bool soundOn, bool musicOn) {
    // Read before either switch changes, because MusicOn depends on both.
    const bool musicBefore = MusicOn();
    if (_soundOn && !soundOn) _mixer.StopAll();
    _soundOn = soundOn;
    _musicOn = musicOn;
    // With the sound just switched off, StopAll has ended the music voice and this fade finds
    // nothing; with only the music switched off it fades. The track stays in _music, so switching
    // back on starts it from its beginning.
    if (musicBefore && !MusicOn()) {
        _mixer.FadeOut(_musicVoice, kMusicCrossfade);
        _musicVoice = {};
    } else if (!musicBefore && MusicOn()) {
        StartMusicVoice();
    }
}

void AudioSystem::PlayMusic(const AudioClipPtr& track) {
    // A track whose voice has ended falls through and starts again. A null track fades the old one
    // out and starts nothing.
    if (track && track == _music && _mixer.IsPlaying(_musicVoice)) return;
    _mixer.FadeOut(_musicVoice, kMusicCrossfade);
    _musicVoice = {};
    _music = track;
    StartMusicVoice();
}

void AudioSystem::StopMusic(float fadeSeconds) {
    _mixer.FadeOut(_musicVoice, fadeSeconds);
    _musicVoice = {};
    _music.reset();
}

void AudioSystem::StartMusicVoice() {
    if (!_music || !MusicOn()) return;
    _musicVoice = _mixer.Play(_music, AudioBus::Music, 1.0f, 1.0f, true);
    if (_musicVoice) _musicStarted.push_back(_music->Name());
}

VoiceId AudioSystem::Play(const AudioClipPtr& clip, std::string_view source, float volume, bool muted,
                          VoiceId replacing, float pitch) {
    if (!_soundOn) return {};
    const TimeState& clock = _runtime.Clock();
    PlayedClip& entry = _played.Next();
    entry.clip.assign(clip->Name());
    entry.source.assign(source);
    entry.frame = clock.frameCount;
    entry.realtime = clock.realtimeSinceStartup;
    entry.volume = volume;
    entry.muted = muted;
    ++_playedCount;
    // Stopped first, so the old voice's slot is free and no longer counts toward the clip's voice
    // limit.
    _mixer.Stop(replacing);
    // A muted clip still runs at gain 0, so unmuting brings it in partway through.
    return _mixer.Play(clip, AudioBus::Effects, muted ? 0.0f : volume, pitch);
}

void AudioSystem::OnRender() {
    const ApplicationState& app = _runtime.App();
    // Away, the game holds still and so does its sound (the device plays silence meanwhile).
    if (!app.focused || app.paused) return;
    _owed += static_cast<double>(_runtime.Clock().unscaledDeltaTime) * Mixer::Rate;
    // With 735.6 samples owed, 735 are mixed and 0.6 carries over to the next frame.
    const auto samples = static_cast<std::size_t>(_owed);
    _owed -= static_cast<double>(samples);
    Mix(samples);
}

void AudioSystem::Mix(std::size_t samples) {
    while (samples > 0) {
        const std::size_t count = std::min(samples, _block.size());
        const std::span<std::int16_t> block(_block.data(), count);
        _mixer.Render(block);
        _backend->Submit(block);
        if (_recordingOn) {
            // With room for 100 samples and a block of 367, 100 are kept and the cut is logged
            // once. A block that just fits logs nothing.
            const std::size_t room = RecordingLimit - std::min(RecordingLimit, _recording.size());
            if (room < count && !_recordingCut) {
                _recordingCut = true;
                Debug::LogWarning("audio: the recording of the mix stops at 30 minutes");
            }
            _recording.insert(_recording.end(), block.begin(),
                              block.begin() + static_cast<std::ptrdiff_t>(std::min(room, count)));
        }
        samples -= count;
    }
}

void AudioSystem::StartRecording() {
    if (_recordingOn) return;
    _recordingOn = true;
    _recording.reserve(std::size_t{Mixer::Rate} * 120); // two minutes before it grows
}

Status AudioSystem::WriteRecording(const std::filesystem::path& path) const {
    // The clip takes its samples by value, so this copies the whole recording and leaves the
    // original as it was.
    const AudioClip mix("mix", Mixer::Rate, 1, _recording);
    return WavFile::WriteFile(mix, path);
}

} // namespace engine

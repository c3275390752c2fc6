// Sequencer: looping music made from data. A track is a tempo, a length in bars and a few
// voices, each an instrument and a line of steps; it renders into one clip exactly a loop long
// whose notes ringing past the end carry over into its start, so played as a loop it has no
// seam. Deterministic: the same track always gives the same samples.
//
// A line is one token per step, separated by spaces: a note ("C4", "F#3", "Bb2"), "x" (a hit,
// for noise voices), "-" (the note before goes on) or "." (rest). A bar line "|" is ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"

namespace engine {

struct Instrument {
    Waveform wave = Waveform::Triangle;
    bool noise = false;     ///< white noise instead of a tone (drums)
    float volume = 0.3f;    ///< peak of one note
    float attack = 0.005f;  ///< seconds
    float decay = 0.0f;     ///< seconds to fall to `sustain` after the attack; 0 = none
    float sustain = 1.0f;   ///< level held after the decay, share of the peak
    float release = 0.08f;  ///< seconds of fade after the note's last step
    float pitchDrop = 1.0f; ///< the pitch at the note's end as a share of its start (a kick's thump)
    float smoothing = 0.0f; ///< noise low-pass, as NoiseDef
};

struct SequencerNote {
    int step = 0;
    int steps = 1; ///< length in steps
    float hz = 0;  ///< 0 for a noise hit
};

struct SequencerVoice {
    Instrument instrument;
    std::vector<SequencerNote> notes;
};

struct MusicTrack {
    std::string name;
    float bpm = 120;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    int bars = 4;
    std::vector<SequencerVoice> voices;

    [[nodiscard]] int Steps() const { return stepsPerBeat * beatsPerBar * bars; }
};

class Sequencer {
public:
    /// The notes of a line (see above). Unknown tokens are rests and are listed in `errors`.
    [[nodiscard]] static std::vector<SequencerNote> ParseLine(std::string_view line,
                                                              std::vector<std::string>* errors = nullptr);
    /// A voice playing `line` with `instrument`; a bad token is logged with the track's name.
    [[nodiscard]] static SequencerVoice Voice(const Instrument& instrument, std::string_view line,
                                              std::string_view track = {});
    /// The frequency of a note name such as "A4" (440), 0 when it is none.
    [[nodiscard]] static float NoteHz(std::string_view name);
    /// The sample where step `step` starts (steps past the loop count on; exact, no drift).
    [[nodiscard]] static std::size_t StepStart(const MusicTrack& track, long long step, int rate);
    /// One loop of the track at `rate`, named after it (brought down as a whole if its voices
    /// together would pass full scale).
    [[nodiscard]] static AudioClipPtr RenderLoop(const MusicTrack& track, int rate);
};

} // namespace engine

/*
 * Turns text lines of notes into a mono loop that can be played end to end. Voice has ParseLine
 * split a line into notes, with NoteHz giving each pitch, and logs the tokens that were not
 * understood. RenderLoop then places each note with StepStart, adds its shaped wave or noise into
 * one float buffer whose end wraps to its start, and scales the sum to 16-bit samples. Nothing is
 * kept between calls; the noise seed starts afresh in each render, which keeps the result
 * repeatable.
 */
#include "platform/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Debug.h"

namespace engine {

namespace {

constexpr float kMaxPeak = 0.95f;

float Wave(Waveform wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Waveform::Square:
        return p < 0.5 ? 1.0f : -1.0f;
    case Waveform::Triangle:
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Waveform::Saw:
        return static_cast<float>(2 * p - 1);
    }
    return 0;
}

// Attack, decay to the sustain level while the note is held, then the release from there.
float Envelope(const Instrument& in, std::size_t i, std::size_t held, int rate) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    auto level = [&](float at) {
        if (in.attack > 0 && at < in.attack) return at / in.attack;
        const float after = at - in.attack;
        if (in.decay > 0 && after < in.decay) return 1 - (1 - in.sustain) * (after / in.decay);
        return in.decay > 0 ? in.sustain : 1.0f;
    };
    if (i < held) return level(t);
    const float heldSeconds = static_cast<float>(held) / static_cast<float>(rate);
    const float into = t - heldSeconds;
    if (in.release <= 0 || into >= in.release) return 0;
    // The release starts from the level reached when the note is let go, so a note shorter than
    // its attack fades without a jump. With an attack of 0.1 s and 0.05 s held, it falls from 0.5.
    return level(heldSeconds) * (1 - into / in.release);
}

} // namespace

float Sequencer::NoteHz(std::string_view name) {
    if (name.size() < 2) return 0;
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitones[letter - 'A'];
    std::size_t at = 1;
    if (name[at] == '#' || name[at] == 'b') {
        semitone += name[at] == '#' ? 1 : -1;
        ++at;
    }
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    // Octaves start at C, and MIDI note 69 is A4: "A4" gives 12 * 5 + 9 = 69 and so 440 Hz. A flat
    // may leave its octave: "Cb4" gives 59, the same as "B3".
    const int midi = 12 * (name[at] - '0' + 1) + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

std::vector<SequencerNote> Sequencer::ParseLine(std::string_view line, std::vector<std::string>* errors) {
    std::vector<SequencerNote> notes;
    int step = 0;
    bool open = false; // whether "-" has a note to extend
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
            continue;
        }
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string_view token = line.substr(at, end - at);
        at = end;
        // A bar line takes no step and leaves the note open, so "C4 | -" is one note of two steps.
        if (token == "|") continue;
        if (token == "-") {
            if (open) ++notes.back().steps;
        } else if (token == "x") {
            notes.push_back({.step = step, .steps = 1, .hz = 0});
            open = true;
        } else if (const float hz = NoteHz(token); hz > 0) {
            notes.push_back({.step = step, .steps = 1, .hz = hz});
            open = true;
        } else {
            if (token != "." && errors)
                errors->push_back("step " + std::to_string(step) + ": '" + std::string(token) + "'");
            open = false;
        }
        ++step;
    }
    return notes;
}

SequencerVoice Sequencer::Voice(const Instrument& instrument, std::string_view line, std::string_view track) {
    std::vector<std::string> errors;
    SequencerVoice voice{instrument, ParseLine(line, &errors)};
    for (const auto& e : errors)
        Debug::LogError("music '" + std::string(track) + "': " + e + " is no note; played as a rest");
    return voice;
}

std::size_t Sequencer::StepStart(const MusicTrack& track, long long step, int rate) {
    const double perStep =
        60.0 * rate / (static_cast<double>(std::max(1.0f, track.bpm)) * std::max(1, track.stepsPerBeat));
    // Each start is computed from step 0 and rounded down, not added up from rounded steps. At 120
    // bpm, 4 steps a beat and 22050 Hz a step is 2756.25 samples, so step 1 starts at 2756 and
    // step 4 at 11025, exactly half a second.
    return static_cast<std::size_t>(std::floor(static_cast<double>(step) * perStep));
}

AudioClipPtr Sequencer::RenderLoop(const MusicTrack& track, int rate) {
    const std::size_t length = StepStart(track, track.Steps(), rate);
    std::vector<float> mix(length);
    std::uint32_t seed = 0x9e3779b9u;
    for (const SequencerVoice& voice : track.voices) {
        const Instrument& in = voice.instrument;
        for (const SequencerNote& note : voice.notes) {
            if (length == 0 || note.step < 0 || note.step >= track.Steps()) continue;
            const std::size_t start = StepStart(track, note.step, rate);
            const std::size_t held = StepStart(track, note.step + note.steps, rate) - start;
            const auto tail = static_cast<std::size_t>(std::max(0.0f, in.release) * static_cast<float>(rate));
            const std::size_t total = std::min(held + tail, length); // a note never overlaps itself
            double phase = 0;
            // Each note that gets here moves the seed on, so noise hits differ from each other.
            // The lowest bit is set to keep the state from being zero, where the xorshift below
            // would stay for good.
            std::uint32_t state = (seed += 0x6d2b79f5u) | 1u;
            const float keep = std::clamp(in.smoothing, 0.0f, 0.99f);
            // Smoothing makes noise quieter; this brings its average power back. With keep at 0.6
            // the root is 0.5 and the lift 2; the 0.1 floor limits the lift to 10.
            const float lift = 1.0f / std::max(0.1f, std::sqrt((1 - keep) / (1 + keep)));
            float filtered = 0;
            for (std::size_t i = 0; i < total; ++i) {
                float v;
                if (in.noise) {
                    state ^= state << 13;
                    state ^= state >> 17;
                    state ^= state << 5;
                    filtered =
                        keep * filtered + (1 - keep) * (static_cast<float>(state) / 2147483648.0f - 1.0f);
                    v = filtered * lift;
                } else {
                    const float along = static_cast<float>(i) / static_cast<float>(total);
                    const float hz = note.hz * (1 + (in.pitchDrop - 1) * along);
                    v = Wave(in.wave, phase);
                    // Adding up the phase keeps the wave continuous while the pitch slides. A 120
                    // Hz note with pitchDrop 0.5 is at 90 Hz halfway through, its release
                    // included.
                    phase += static_cast<double>(hz) / rate;
                }
                mix[(start + i) % length] += v * in.volume * Envelope(in, i, held, rate);
            }
        }
    }
    // Voices that pile up past full scale bring the whole loop down rather than clip.
    float peak = 0;
    for (float v : mix)
        peak = std::max(peak, std::fabs(v));
    // A peak of 1.9 gives a scale of 0.5; quieter loops keep their level.
    const float scale = peak > kMaxPeak ? kMaxPeak / peak : 1.0f;
    std::vector<std::int16_t> samples(length);
    std::transform(mix.begin(), mix.end(), samples.begin(), [scale](float v) {
        return static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0f, 1.0f) * 32767.0f));
    });
    return std::make_shared<AudioClip>(track.name, rate, 1, std::move(samples));
}

} // namespace engine

#include "content/menu/MenuMusic.h"

#include <string>

#include "content/runner/RunnerSounds.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Sequencer.h"

namespace content::menu {

engine::AudioClipPtr MenuMusic() {
    using engine::Sequencer;
    namespace in = runner::instruments;
    // F major at an easy pace: a pad, a walking bass and a bell, no drums but a soft hat.
    engine::MusicTrack track{.name = "menu", .bpm = 92, .bars = 4};
    const std::string hat = runner::Repeat(". . x . . . x . . . x . . . x .", 4);
    const std::string bass = "F2 - - - C3 - - - A2 - - - C3 - - - | D2 - - - A2 - - - F2 - - - A2 - - - | "
                             "Bb1 - - - F2 - - - D2 - - - F2 - - - | C2 - - - G2 - - - E2 - - - G2 - - -";
    const std::string pad = "A3 - - - - - - - - - - - - - - . | F3 - - - - - - - - - - - - - - . | "
                            "F3 - - - - - - - - - - - - - - . | E3 - - - - - - - - - - - - - - .";
    const std::string bell =
        "C5 . . A4 . . F4 . G4 . A4 . C5 . . . | D5 . . A4 . . F4 . E4 . F4 . A4 . . . | "
        "Bb4 . . F4 . . D4 . F4 . Bb4 . D5 . . . | C5 . . G4 . . E4 . G4 . C5 . E5 . . .";
    track.voices = {
        Sequencer::Voice(in::Hat(), hat, track.name), Sequencer::Voice(in::Bass(), bass, track.name),
        Sequencer::Voice(in::Pad(), pad, track.name), Sequencer::Voice(in::Bell(), bell, track.name)};
    return Sequencer::RenderLoop(track, engine::Mixer::Rate);
}

} // namespace content::menu

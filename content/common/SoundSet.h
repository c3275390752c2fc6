// SoundSet: the sound manager's clips, made with the engine's synthesiser: short, soft and
// each easy to tell apart (a click, an unlock arpeggio and its failure buzz, the pickup pop,
// the coin chime, the break crunch, the hit thud, the win fanfare and its stars, the fail
// sting and the start whoosh), and the instruments every scene's music
// is played on.
#pragma once

#include <string>
#include <vector>

#include "game/audio/SoundManager.h"
#include "platform/audio/Sequencer.h"

namespace content {

/// Fills every clip of `sound` and the runner's effects.
void AssignSounds(SoundManager& sound);

/// The "SoundManager" object of a scene: the manager with its source and the runner's clips,
/// and the player of `music`.
SoundManager& BuildSoundManager(const engine::AudioClipPtr& music);

/// One voice of a track: an instrument and its line of steps.
struct MusicPart {
    engine::Instrument instrument;
    std::string line;
};
/// A track of four-beat bars (sixteen steps each) rendered into its loop at the mixer's rate.
[[nodiscard]] engine::AudioClipPtr RenderMusic(const std::string& name, float bpm, int bars,
                                               const std::vector<MusicPart>& parts);

/// `bar` (a line of steps) `times` times over.
[[nodiscard]] std::string Repeat(const std::string& bar, int times);

namespace instruments {
[[nodiscard]] engine::Instrument Kick();
[[nodiscard]] engine::Instrument Snare();
[[nodiscard]] engine::Instrument Hat();
[[nodiscard]] engine::Instrument Bass();
[[nodiscard]] engine::Instrument Lead();
/// A slow, soft chord voice.
[[nodiscard]] engine::Instrument Pad();
/// A bell-like pluck.
[[nodiscard]] engine::Instrument Bell();
} // namespace instruments

} // namespace content

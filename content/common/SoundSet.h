// SoundSet: the sound manager's clips, made with the engine's synthesiser: short, soft and
// each easy to tell apart (a click, an unlock arpeggio and its failure buzz, the pickup pop,
// the coin chime, the break crunch, the hit thud and the win fanfare).
#pragma once

#include "game/audio/SoundManager.h"

namespace content {

/// Fills every clip of `sound`.
void AssignSounds(SoundManager& sound);

} // namespace content

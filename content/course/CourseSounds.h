// CourseSounds: the course's effects (jump, air jump, dash, landing, fall, checkpoint, pickup,
// carry and drop: light, bouncy blips) and its music.
#pragma once

#include "game/audio/SoundManager.h"

namespace content::course {

/// Adds the course's effects to `sound`.
void AddCourseSounds(SoundManager& sound);

/// The course's looping track.
[[nodiscard]] engine::AudioClipPtr CourseMusic();

} // namespace content::course

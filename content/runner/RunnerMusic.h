// RunnerMusic: the runner's looping track.
#pragma once

#include "platform/audio/AudioClip.h"

namespace content::runner {

[[nodiscard]] engine::AudioClipPtr RunnerMusic();

} // namespace content::runner

// MenuMusic: the scene chooser's looping track, slow and light.
#pragma once

#include "platform/audio/AudioClip.h"

namespace content::menu {

[[nodiscard]] engine::AudioClipPtr MenuMusic();

} // namespace content::menu

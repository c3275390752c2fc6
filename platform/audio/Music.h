// Music: the music of the current runtime's audio system, for game code (nothing happens
// without one). See AudioSystem for what each does.
#pragma once

#include "platform/audio/AudioClip.h"

namespace engine {

class Music {
public:
    static void Play(const AudioClipPtr& track);
    static void Stop(float fadeSeconds = 0.3f);
    static void Duck(float seconds);
    static void SetPaused(bool paused);
    /// Sound off silences everything; music off the music alone.
    static void SetSwitches(bool soundOn, bool musicOn);
};

} // namespace engine

// MusicPlayer: the scene's music. It starts its looping track when the scene starts (fading
// out what the last scene played) and lets it fade when the scene goes.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class MusicPlayer : public engine::Component {
public:
    engine::AudioClipPtr track;

    void Start() override;
    void OnDestroy() override;
};

// SoundSwitch: the pause menu's sound button, with the choice kept in the settings store
// ("Sound" and "Music": 1 on, 0 off; on when never set). Each press moves on from all on to
// sound off (music and effects silent together), then to music off (the effects alone), and
// back to all on.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class SoundSwitch : public engine::Component {
public:
    engine::Ref<engine::Text> label; ///< reads "SOUND ON", "SOUND OFF" or "MUSIC OFF"

    [[nodiscard]] static bool SoundOn();
    [[nodiscard]] static bool MusicOn();
    /// Moves to the next choice, stores it and applies it.
    void Toggle();

    /// Applies the stored choice when the scene starts.
    void Start() override;

private:
    void Apply();
};

} // namespace Gulfway::UI

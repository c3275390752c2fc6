// SoundSwitch: turns the game's sounds on and off and keeps the choice in the settings store
// ("Sound": 1 on, 0 off; on when never set). The sound manager's one source carries every game
// sound, so muting it mutes the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class SoundSwitch : public engine::Component {
public:
    engine::Ref<engine::Text> label; ///< reads "SOUND ON" or "SOUND OFF"

    [[nodiscard]] static bool SoundOn();
    /// Flips the setting, stores it and applies it.
    void Toggle();

    /// Applies the stored setting when the scene starts (the sound manager exists by then).
    void Start() override;

private:
    void Apply();
};

} // namespace Gulfway::UI

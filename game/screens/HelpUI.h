// HelpUI: a help overlay for the movement kit's course: it shows the character's jetpack fuel
// (whole units) every physics step and goes back to "MainScene" when Escape is pressed.
//
// Notes: Player is any component that implements Torvane::UI::IJetPackFuelSource (the kit's
// character controller); empty, the fuel text keeps what it shows.
#pragma once

#include "game/screens/SceneLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class HelpUI : public engine::Component {
public:
    engine::Ref<engine::Component> Player;     ///< implements IJetPackFuelSource; may be empty
    engine::Ref<engine::TextBase> JetPackFuel; ///< where the fuel is written
    engine::Ref<SceneLoader> LoadSceneScript;  ///< goes back to the main scene

    void FixedUpdate() override;
    void Update() override;

private:
    bool _reportedBadPlayer = false;
};

} // namespace Gulfway::UI

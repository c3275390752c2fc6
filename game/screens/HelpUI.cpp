/*
 * Polls the fuel in the physics step and the Escape key in the frame update, where a key press
 * lasting one frame is not missed. Wrong wiring is logged rather than fatal.
 */
#include "game/screens/HelpUI.h"

#include <cmath>
#include <string>

#include "framework/ui/JetPackFuelSource.h"
#include "game/common/Names.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"

namespace Gulfway::UI {

void HelpUI::FixedUpdate() {
    engine::Component* character = Player.Get();
    if (!character) return;
    const auto* source = dynamic_cast<const Torvane::UI::IJetPackFuelSource*>(character);
    if (!source) {
        // FixedUpdate repeats many times a second, so the flag limits this error to one log entry
        // per component.
        if (!_reportedBadPlayer)
            engine::Debug::LogError("HelpUI on \"" + Name() + "\": its Player \"" + character->Name() +
                                    "\" has no jetpack fuel to show");
        _reportedBadPlayer = true;
        return;
    }
    const float fuel = source->GetJetPackFuel();
    // Converting NaN or a float beyond int's range is undefined in C++, hence the check below 2e9.
    // The cast drops the fraction: 37.9 shows as 37.
    if (JetPackFuel && std::isfinite(fuel) && std::fabs(fuel) < 2e9f)
        JetPackFuel->SetText(std::to_string(static_cast<int>(fuel)));
}

void HelpUI::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    if (SceneLoader* loader = LoadSceneScript.Get())
        loader->LoadScene(names::MainScene);
    else
        engine::Debug::LogError("HelpUI on \"" + Name() +
                                "\" has no scene loader to go back to \"MainScene\"");
}

} // namespace Gulfway::UI

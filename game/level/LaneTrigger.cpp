/*
 * Records which lane was entered: the trigger's own object name is read as an integer and stored
 * as lastLane on the controller of the "Hole" object, whichever collider came in.
 */
#include "game/level/LaneTrigger.h"

#include <charconv>

#include "game/common/Names.h"
#include "game/level/PlayerController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

void LaneTrigger::OnTriggerEnter(engine::Collider&) {
    const std::string& name = Name();
    int lane = 0;
    const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), lane);
    // The whole name has to be the number: "3" passes, while "3a" stops short of the end and is
    // refused.
    if (ec != std::errc() || ptr != name.data() + name.size()) {
        engine::Debug::LogError("lane trigger \"" + name + "\" is not named by a lane number");
        return;
    }
    if (engine::GameObject* hole = engine::GameObject::Find(names::Hole))
        if (auto* controller = hole->GetComponent<PlayerController>()) controller->lastLane = lane;
}

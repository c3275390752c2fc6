#include "content/hole/HoleFinishLine.h"

#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "platform/core/Transform.h"
#include "template/track/PlayerZ.h"

namespace content::hole {

void HoleFinishLine::Update() {
    // The succeeded flag ends the run in the same call, so this fires once per run.
    if (GameManager::IsRunning() && Gulfway::PlayerZ() >= GetTransform().Position().z)
        Torvane::Events::LevelFinished.Call();
}

} // namespace content::hole

/*
 * Creates the finish once on waking and afterwards only repositions it. The reset handler asks for
 * the level length each time, so one object serves levels of different lengths.
 */
#include "template/track/FinishGenerator.h"

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

using Torvane::Events;

namespace Gulfway {

void FinishGenerator::Awake() {
    finishMultipliers.assign(10, {});
    if (finishPrefab) {
        engine::GameObject& copy = finishPrefab->Instantiate();
        copy.SetName(FinishObjectName);
        // The copy gets unit scale whatever scale its template carries.
        copy.GetTransform().SetLocalScale(engine::Vector3::One());
        finishObject = copy;
    } else {
        engine::Debug::LogError("FinishGenerator on \"" + GetGameObject().Name() +
                                "\" has no finish template; the level has no finish");
    }
    Events::GamePostReset += {this, &FinishGenerator::OnGamePostReset};
}

void FinishGenerator::OnDestroy() {
    Events::GamePostReset -= {this, &FinishGenerator::OnGamePostReset};
}

void FinishGenerator::OnGamePostReset() {
    // Empty when waking found no template; the reset then moves nothing.
    if (finishObject)
        finishObject->GetTransform().SetPosition(
            engine::Vector3(0, 0, static_cast<float>(LevelsManager::GetLevelLength())));
}

} // namespace Gulfway

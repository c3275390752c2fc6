#include "content/hole/HoleBomb.h"

#include "framework/Events.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "template/obstacles/GameLayers.h"

namespace content::hole {

void HoleBomb::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != Gulfway::GameLayers::HoleLayerChanger) return;
    // Past the finish (or after another bomb) the run is decided already.
    if (!GameManager::IsRunning()) return;
    SoundManager::Cue(sounds::Bomb);
    Torvane::Events::PlayerBroken.Call();
}

} // namespace content::hole

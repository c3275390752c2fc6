/*
 * Filters trigger entries by tag and cues the fall sound before asking for the checkpoint; a
 * tagged object without CharacterControls still makes the sound.
 */
#include "kit/zones/KillZone.h"

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "kit/controls/CharacterControls.h"
#include "kit/movement/KitNames.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void KillZone::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(KitNames::PlayerTag)) return;
    SoundManager::Cue(sounds::Fall);
    if (auto* controls = other.GetComponent<CharacterControls>()) controls->LoadCheckPoint();
}

} // namespace Gulfway

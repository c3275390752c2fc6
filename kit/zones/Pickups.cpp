/*
 * Runs one shared entry sequence for the three pickups, which differ in what Act asks of the
 * character and, for InvertControls, in where the effect is placed.
 */
#include "kit/zones/Pickups.h"

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void OneShotPickup::OnTriggerEnter(engine::Collider& other) {
    if (!_active || !other.CompareTag(KitNames::PlayerTag)) return;
    auto* character = other.GetComponent<MovementCharacterController>();
    if (!character) return;
    // Cleared only after both checks, so a tagged object without a controller does not use the
    // pickup up, and before any effect, so a repeated entry stops at the first test.
    _active = false;
    SoundManager::Cue(sounds::Pickup);
    PlaceEffect(*character);
    Act(*character);
    // Comes last because PlaceEffect and Act still read this pickup's transform and values.
    engine::Destroy(GetGameObject());
}

void OneShotPickup::PlaceEffect(MovementCharacterController&) {
    const engine::Transform& t = GetTransform();
    if (Effect) Effect->Instantiate(t.Position(), t.Rotation());
}

void Fuel::Act(MovementCharacterController& character) {
    character.AddFuel(FuelValue);
}

void Sprint::Act(MovementCharacterController& character) {
    character.ChangeSpeedInTime(SpeedPlus, SprintTime);
}

void InvertControls::PlaceEffect(MovementCharacterController& character) {
    engine::Transform& t = character.GetTransform();
    if (Effect) Effect->Instantiate(t.Position(), t.Rotation(), &t);
}

void InvertControls::Act(MovementCharacterController& character) {
    character.InvertPlayerControls(InvertControlTime);
}

} // namespace Gulfway

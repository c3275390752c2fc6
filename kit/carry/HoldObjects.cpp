/*
 * Lets a character pick up and put down one loadable object. Trigger contacts remember a nearby
 * item, and the drop/carry input, read each update, either starts a pick-up of that item or puts
 * down the current one. Both actions are routines that take control from the character, wait
 * briefly and give it back. Busy chooses between the two actions, and _pickingUp blocks a drop
 * until the pick-up's wait is over.
 */
#include "kit/carry/HoldObjects.h"

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "kit/carry/LoadableObject.h"
#include "kit/movement/Inputs.h"
#include "kit/movement/KitNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace Gulfway {

// The collider's own object is tried first, then the object of its rigid body, so a collider on a
// child of a loadable body still finds it.
LoadableObject* LoadableOf(const engine::Collider& collider) {
    if (auto* loadable = collider.GetComponent<LoadableObject>()) return loadable;
    if (const engine::Rigidbody* body = collider.AttachedRigidbody())
        return body->GetComponent<LoadableObject>();
    return nullptr;
}

void HoldObjects::Awake() {
    // A controller assigned beforehand is kept; the lookup only fills an empty reference.
    if (!MovementCharacterControllerComponent)
        MovementCharacterControllerComponent = GetComponent<MovementCharacterController>();
}

void HoldObjects::Update() {
    MovementCharacterController* character = MovementCharacterControllerComponent.Get();
    Inputs* inputs = character ? character->PlayerInputs.Get() : nullptr;
    _dropCarryItem = inputs && inputs->DropCarryItem();
    if (_dropCarryItem) DropOrCarryItem();
}

void HoldObjects::DropOrCarryItem() {
    if (Busy)
        DropItem();
    else
        CarryItem();
}

void HoldObjects::CarryItem() {
    if (Busy || BadPosition) return;
    engine::GameObject* item = _closeItem.Get();
    if (!item) return;
    // Set before the routine starts, so another press during the pick-up goes to DropItem, which
    // ignores it, instead of starting a second pick-up.
    Busy = true;
    StartRoutine(PickUp(*item));
}

void HoldObjects::CarryObject(engine::GameObject& itemToCarry) {
    StartRoutine(PickUp(itemToCarry));
}

// The item is held as a Ref because it may be destroyed during the wait; it and the character are
// both fetched again afterwards.
engine::Routine HoldObjects::PickUp(engine::Ref<engine::GameObject> item) {
    _pickingUp = true;
    MovementCharacterController* character = MovementCharacterControllerComponent.Get();
    if (character) {
        character->LookAtTarget(item->GetTransform());
        character->RunningSpeed = CarryMovementSpeed;
        character->HoldingObject = true;
        character->CanControl = false;
    }
    if (auto* loadable = item->GetComponent<LoadableObject>()) loadable->Catch();
    co_await engine::WaitSeconds(0.1f);
    _pickingUp = false;
    character = MovementCharacterControllerComponent.Get();
    engine::GameObject* caught = item.Get();
    if (!caught) {
        // Gone while being picked up: nothing is carried.
        Busy = false;
        // Undoes what was set before the wait, or the character would stay slowed and without
        // control.
        if (character) {
            character->HoldingObject = false;
            character->CanControl = true;
            character->ResetOriginalSpeed();
        }
        co_return;
    }
    SetCarryAnimation(true);
    SoundManager::Cue(sounds::Carry);
    engine::Transform* carry = CarryPosition.Get();
    auto* loadable = caught->GetComponent<LoadableObject>();
    if (loadable && carry) loadable->ResetPosition(*carry);
    CurrentItem = caught;
    if (character) character->CanControl = true;
    // Without a CarryPosition the item hangs from this object's own transform, and ResetPosition
    // has been skipped.
    caught->GetTransform().SetParent(carry ? carry : &GetTransform(), true);
}

void HoldObjects::DropItem() {
    // During the pick-up's 0.1 seconds CurrentItem has not been set to the new item yet, so a drop
    // has to wait.
    if (!Busy || _pickingUp) return;
    Busy = false;
    StartRoutine(PutDown());
}

engine::Routine HoldObjects::PutDown() {
    SetCarryAnimation(false);
    SoundManager::Cue(sounds::Drop);
    if (MovementCharacterController* character = MovementCharacterControllerComponent.Get()) {
        character->CanControl = false;
        character->HoldingObject = false;
    }
    // If the carried item was destroyed meanwhile, only this part is skipped; the animation,
    // control and speed are still restored.
    if (engine::GameObject* item = CurrentItem.Get()) {
        item->GetTransform().SetParent(nullptr, true);
        if (auto* loadable = item->GetComponent<LoadableObject>()) loadable->Drop();
    }
    co_await engine::WaitSeconds(0.3f);
    if (MovementCharacterController* character = MovementCharacterControllerComponent.Get()) {
        character->CanControl = true;
        character->ResetOriginalSpeed();
    }
}

void HoldObjects::SetCarryAnimation(bool carry) {
    MovementCharacterController* character = MovementCharacterControllerComponent.Get();
    if (engine::Animator* animator = character ? character->PlayerAnimator.Get() : nullptr)
        animator->SetBool(KitNames::Carrying, carry);
}

void HoldObjects::OnTriggerEnter(engine::Collider& other) {
    const LoadableObject* loadable = LoadableOf(other);
    // The latest free item to enter replaces the one remembered: after A and then B, B is picked
    // up.
    if (loadable && !loadable->InUse) _closeItem = loadable->GetGameObject();
}

void HoldObjects::OnTriggerStay(engine::Collider& other) {
    // Fills the gap when nothing is remembered, for instance when one item has left while another,
    // whose enter event has passed, is still inside.
    if (_closeItem) return;
    const LoadableObject* loadable = LoadableOf(other);
    if (loadable && !loadable->InUse) _closeItem = loadable->GetGameObject();
}

void HoldObjects::OnTriggerExit(engine::Collider& other) {
    // Any loadable that leaves clears the remembered item, even if it was a different one;
    // OnTriggerStay then finds a free one still in reach.
    if (!LoadableOf(other)) return;
    BadPosition = false;
    _closeItem = nullptr;
}

} // namespace Gulfway

/*
 * Catch and Drop bracket the time an object is carried: Catch saves the body flags and Drop writes
 * them back, with InUse marking the span. Apart from that, a trigger entry starts a delayed
 * routine that shows the prompt, and Catch or the character's exit removes it.
 */
#include "kit/carry/LoadableObject.h"

#include <vector>

#include "kit/carry/HoldObjects.h"
#include "kit/movement/KitNames.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

void LoadableObject::Catch() {
    InUse = true;
    DestroyPopUp();
    engine::Rigidbody* body = RigidBodyComponent.Get();
    if (!body) return;
    // Catch and Drop have to alternate: a second Catch in a row would save gravity off and
    // kinematic on, and Drop would then leave the body hanging.
    _itemUseGravity = body->UseGravity();
    _itemIsKinematic = body->IsKinematic();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    ActivateCollider(false);
}

void LoadableObject::Drop() {
    if (engine::Rigidbody* body = RigidBodyComponent.Get()) {
        body->SetUseGravity(_itemUseGravity);
        body->SetIsKinematic(_itemIsKinematic);
    }
    ActivateCollider(true);
    InUse = false;
}

void LoadableObject::ActivateCollider(bool active) {
    std::vector<engine::Collider*> colliders;
    GetGameObject().GetComponents(colliders);
    for (engine::Collider* collider : colliders)
        collider->SetEnabled(active);
}

void LoadableObject::DestroyPopUp() {
    if (engine::GameObject* popUp = _popUpText.Get()) engine::Destroy(*popUp);
    _popUpText = nullptr;
}

void LoadableObject::ResetPosition(const engine::Transform& carryTransform) {
    GetTransform().SetPositionAndRotation(carryTransform.Position(), carryTransform.Rotation());
}

void LoadableObject::OnTriggerEnter(engine::Collider& other) {
    // One prompt at a time: a second entry (the character's capsule and its reach both
    // count) restarts the wait instead of showing a second copy.
    StopRoutine(_prompt);
    _prompt = StartRoutine(ShowPopUp(other));
}

engine::Routine LoadableObject::ShowPopUp(engine::Ref<engine::Collider> other) {
    DestroyPopUp();
    co_await engine::WaitSeconds(0.1f);
    // The wait is over, so there is nothing left for a later entry to stop.
    _prompt = {};
    const engine::Collider* collider = other.Get();
    // Tested after the wait, because within that 0.1 s the object may have been caught or the
    // collider destroyed.
    if (InUse || !collider || !collider->CompareTag(KitNames::PlayerTag) || !PopUpText) co_return;
    const HoldObjects* hold = collider->GetComponent<HoldObjects>();
    // No prompt is shown to a character whose hands are full or who could not pick up at the
    // moment.
    if (!hold || hold->BadPosition || hold->Busy) co_return;
    DestroyPopUp();
    engine::Transform& character = collider->GetTransform();
    _popUpText = PopUpText->Instantiate(character.Position(), GetTransform().Rotation(), &character);
}

void LoadableObject::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(KitNames::PlayerTag) && !InUse) DestroyPopUp();
}

} // namespace Gulfway

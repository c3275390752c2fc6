// HoldObjects: the character picks up one loose object in reach, carries it at a carry point
// at the carry speed, and puts it down again. It sits on the character next to its
// MovementCharacterController and a trigger volume that is the reach.
//
// States: free -> picking up (Busy, no control for 0.1 s) -> carrying (Busy, carry speed,
// HoldingObject) -> dropping (not Busy, no control for 0.3 s) -> free. A drop asked for while
// the 0.1 s pick-up runs is ignored (the object would otherwise be hung on the carry point
// after it was let go, with nothing left to drop it); an object that vanishes during the
// pick-up leaves the character free again.
#pragma once

#include "kit/movement/ICarryState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace Gulfway {

class MovementCharacterController;
class LoadableObject;

class HoldObjects : public engine::Component, public ICarryState {
public:
    float CarryMovementSpeed = 3;                 ///< running speed while carrying
    bool Busy = false;                            ///< an object is carried or being picked up
    bool BadPosition = false;                     ///< pressing down on a loose body: no pick-up
    engine::Ref<engine::Transform> CarryPosition; ///< carry point; the carried object hangs under it
    engine::Ref<engine::GameObject> CurrentItem;  ///< the carried object
    /// Set in the scene, else found on this object when created.
    engine::Ref<MovementCharacterController> MovementCharacterControllerComponent;

    /// Drop when Busy, else pick up what is in reach.
    void DropOrCarryItem();
    void DropItem();
    void CarryItem();
    /// Starts the pick-up of `itemToCarry` without the guards and without setting Busy.
    void CarryObject(engine::GameObject& itemToCarry);
    /// The animator bool "Carrying" on the controller's PlayerAnimator.
    void SetCarryAnimation(bool carry);

    [[nodiscard]] bool CarryBusy() const override { return Busy; }
    [[nodiscard]] float CarrySpeed() const override { return CarryMovementSpeed; }
    void SetBadPosition(bool bad) override { BadPosition = bad; }

    [[nodiscard]] engine::GameObject* CloseItem() const { return _closeItem.Get(); }
    [[nodiscard]] bool PickingUp() const { return _pickingUp; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine PickUp(engine::Ref<engine::GameObject> item);
    engine::Routine PutDown();

    engine::Ref<engine::GameObject> _closeItem;
    bool _dropCarryItem = false;
    bool _pickingUp = false;
};

/// The carryable object behind `collider` (on its object or its body's), or nullptr.
[[nodiscard]] LoadableObject* LoadableOf(const engine::Collider& collider);

} // namespace Gulfway

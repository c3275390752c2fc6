// One-shot pickups: Fuel, Sprint and InvertControls act once on the "Player" that enters,
// copy their Effect, and remove themselves. _active keeps a second entry in the same physics
// step from acting again.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Gulfway {

class MovementCharacterController;

class OneShotPickup : public engine::Component {
public:
    engine::TemplateRef Effect; ///< optional

    void OnTriggerEnter(engine::Collider& other) override;
    [[nodiscard]] bool Active() const { return _active; }

protected:
    /// Copies the Effect (at the pickup unless overridden), then acts on the character.
    virtual void PlaceEffect(MovementCharacterController& character);
    virtual void Act(MovementCharacterController& character) = 0;

private:
    bool _active = true;
};

class Fuel : public OneShotPickup {
public:
    float FuelValue = 0;

protected:
    void Act(MovementCharacterController& character) override;
};

class Sprint : public OneShotPickup {
public:
    float SpeedPlus = 5;  ///< added to the running speed, units per second
    float SprintTime = 4; ///< seconds

protected:
    void Act(MovementCharacterController& character) override;
};

class InvertControls : public OneShotPickup {
public:
    float InvertControlTime = 3; ///< seconds

protected:
    /// At the character, hung under it.
    void PlaceEffect(MovementCharacterController& character) override;
    void Act(MovementCharacterController& character) override;
};

} // namespace Gulfway

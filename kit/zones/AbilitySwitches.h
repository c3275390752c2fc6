// Ability switches: trigger volumes that turn one of the character's abilities on or off when
// the "Player" enters; then the Effect is copied at the switch and, with DestroyIfActive, the
// switch removes itself (else it acts again on every entry).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Gulfway {

class MovementCharacterController;

/// What the six switches share: the entry test, the effect and the self-removal.
class AbilitySwitch : public engine::Component {
public:
    bool DestroyIfActive = false;
    engine::TemplateRef Effect; ///< optional, copied at the switch's pose after the change

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    virtual void Apply(MovementCharacterController& character) = 0;
};

class HandleJumpSkill : public AbilitySwitch {
public:
    bool ActivateJump = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

class HandleDoubleJumpSkill : public AbilitySwitch {
public:
    bool ActivateDoubleJump = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

class HandelDashSkill : public AbilitySwitch {
public:
    bool ActivateDash = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

/// Sets the jetpack flag only: nothing in this system flies.
class HandleJetpackSkill : public AbilitySwitch {
public:
    bool ActivateJetpack = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

/// Sets the slow-fall flag only: nothing in this system starts a slow fall.
class HandleSlowFall : public AbilitySwitch {
public:
    bool ActivateSlowFall = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

class EnableDisableAllSkills : public AbilitySwitch {
public:
    bool EnableAllSkills = false;

protected:
    void Apply(MovementCharacterController& character) override;
};

} // namespace Gulfway

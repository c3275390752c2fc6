// CharacterControls: what kill zones, bouncers and checkpoints ask of the character: go back
// to the stored checkpoint, and a knock-back that decays to nothing while the character is
// stunned. It sits on the "Player" object next to the MovementCharacterController.
//
// Notes:
// - The checkpoint starts as the character's position when it is created; CheckPoint volumes
//   store theirs on entry.
// - The capsule controller reports its touches only to the character, so this component
//   passes each new touch on as a contact-enter notification to the touched object (what a
//   bouncer listens for). A touch is new when that collider was not touched in the last few
//   physics steps.
// - HitPlayer sets the object's rigid-body velocity when it has a body; the character itself
//   is pushed through its capsule: velocity x (time left / time) per second, with control off.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

namespace Gulfway {

class CharacterControls : public engine::Component {
public:
    /// Where LoadCheckPoint puts the character, world units.
    engine::Vector3 CheckPointPosition;

    /// Moves the character to its stored checkpoint; its free velocity and any stun end.
    void LoadCheckPoint();
    /// A push of `velocity` (units per second) decaying linearly to 0 over `time` seconds,
    /// during which the character has no control. A hit while stunned adds nothing, and one
    /// within StunGraceSeconds after a stun pushes but leaves control: the fading push would
    /// otherwise let the character run back into the bumper and be stunned again before it
    /// ever had control.
    void HitPlayer(engine::Vector3 velocity, float time);
    static constexpr float StunGraceSeconds = 0.3f;
    /// Stores a checkpoint; counts it when it is not the one already stored.
    void SetCheckPoint(engine::Vector3 position);

    [[nodiscard]] bool Stunned() const { return _stunLeft > 0; }
    [[nodiscard]] int CheckPointsReached() const { return _checkPoints; }
    [[nodiscard]] int CheckPointLoads() const { return _loads; }

    void Awake() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    void EndStun();

    struct RecentTouch {
        engine::Ref<engine::Collider> collider;
        double time = -1;
    };
    std::array<RecentTouch, 6> _recent{};
    engine::Vector3 _push;
    float _stunTime = 0;
    float _stunLeft = 0;
    float _graceLeft = 0;       ///< control kept after a stun, seconds
    bool _controlTaken = false; ///< the stun under way took control away
    int _checkPoints = 0;
    int _loads = 0;
};

} // namespace Gulfway

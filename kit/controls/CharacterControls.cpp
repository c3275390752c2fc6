/*
 * Sends the character back to its checkpoint, pushes it when it is hit, and tells touched objects
 * that it ran into them. HitPlayer stores the push and its time; FixedUpdate moves the capsule by
 * it and calls EndStun when the time is up, unless LoadCheckPoint ends it first. Moving the
 * capsule can itself report touches, so OnControllerColliderHit may run in the middle of
 * FixedUpdate.
 */
#include "kit/controls/CharacterControls.h"

#include <algorithm>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "kit/movement/MovementCharacterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace Gulfway {

void CharacterControls::Awake() {
    CheckPointPosition = GetTransform().Position();
}

void CharacterControls::SetCheckPoint(engine::Vector3 position) {
    if (position == CheckPointPosition) return;
    CheckPointPosition = position;
    ++_checkPoints;
    SoundManager::Cue(sounds::Checkpoint);
}

void CharacterControls::LoadCheckPoint() {
    ++_loads;
    GetTransform().SetPosition(CheckPointPosition);
    if (auto* character = GetComponent<MovementCharacterController>()) character->StopFreeMotion();
    if (auto* body = GetComponent<engine::Rigidbody>(); body && !body->IsKinematic())
        body->SetVelocity(engine::Vector3::Zero());
    if (Stunned()) EndStun();
}

void CharacterControls::HitPlayer(engine::Vector3 velocity, float time) {
    if (time > 0 && Stunned()) return; // the push under way goes on
    if (auto* body = GetComponent<engine::Rigidbody>(); body && !body->IsKinematic())
        body->SetVelocity(velocity);
    // Without a time there is no stun, only the body velocity set above. Past this line _stunTime
    // is above 0, so FixedUpdate can divide by it.
    if (!(time > 0)) return;
    _push = velocity;
    _stunTime = time;
    _stunLeft = time;
    // Right after a stun the knock still pushes, but control stays with the player.
    _controlTaken = _graceLeft <= 0;
    if (auto* character = GetComponent<MovementCharacterController>(); character && _controlTaken)
        character->CanControl = false;
}

void CharacterControls::EndStun() {
    // Only a stun that took control earns grace; a knock during the grace does not renew it, so
    // hits can stun again once it has run out.
    if (_controlTaken) _graceLeft = StunGraceSeconds;
    _controlTaken = false;
    _stunLeft = 0;
    if (auto* character = GetComponent<MovementCharacterController>()) character->CanControl = true;
}

void CharacterControls::FixedUpdate() {
    const float dt = engine::Time::FixedDeltaTime();
    _graceLeft = std::max(_graceLeft - dt, 0.0f);
    if (_stunLeft <= 0) return;
    auto* controller = GetComponent<engine::CharacterController>();
    // A push of 6 over 0.5 s at a step of 0.02 s moves 0.12 in the first step and about 1.56 in
    // all.
    if (controller && controller->Enabled()) controller->Move(_push * (_stunLeft / _stunTime) * dt);
    if (!IsAlive()) return;
    _stunLeft -= dt;
    if (_stunLeft <= 0) EndStun();
}

void CharacterControls::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    engine::Collider* touched = hit.collider.Get();
    if (!touched) return;
    const double now = engine::Time::FixedTime();
    // Each report renews the time, so a lasting contact is passed on once. At a step of 0.02 s the
    // collider must go unreported for more than 0.06 s to count as new.
    const double window = 3.0 * engine::Time::FixedDeltaTime();
    RecentTouch* oldest = &_recent[0];
    for (RecentTouch& recent : _recent) {
        if (recent.collider.Get() == touched) {
            const bool fresh = now - recent.time > window;
            recent.time = now;
            if (!fresh) return;
            oldest = nullptr;
            break;
        }
        if (recent.time < oldest->time) oldest = &recent;
    }
    // Null when the collider already had a slot; otherwise the slot touched longest ago is reused.
    if (oldest) *oldest = {touched, now};

    // Told from the touched object's side: the character is the other party and the normal is
    // turned round.
    engine::Collision collision;
    collision.collider = hit.controller.Get();
    collision.gameObject = GetGameObject();
    collision.transform = GetTransform();
    collision.contactCount = 1;
    collision.contacts[0] = {.point = hit.point,
                             .normal = -hit.normal,
                             .separation = 0,
                             .thisCollider = touched,
                             .otherCollider = hit.controller.Get()};
    engine::GameObject& other = touched->GetGameObject();
    // A receiver may destroy either side; stop at the first sign of it.
    const engine::Ref<CharacterControls> self(this);
    const engine::Ref<engine::GameObject> target(other);
    other.ForEachComponent([&](engine::Component& c) {
        if (!self || !target) return;
        engine::Runtime::Guard([&] { c.OnCollisionEnter(collision); });
    });
}

} // namespace Gulfway

/*
 * Runs the character forward by itself, steers it sideways from a held pointer and adds jumps,
 * dashes, slow fall and pushes against loose bodies. Update reads ground and pointer, LateUpdate
 * turns the drag into _horizontal, and FixedUpdate makes one capsule move for running and one for
 * _velocity, which Jump and Dash feed. Those moves report back through OnControllerColliderHit,
 * whose normal decides whether the next step slides. CanControl is one plain flag shared by
 * dashes, timed locks and the stuns of CharacterControls, so whichever ends first gives control
 * back.
 */
#include "kit/movement/MovementCharacterController.h"

#include <cmath>
#include <cstdio>

#include "game/audio/SoundManager.h"
#include "game/audio/SoundNames.h"
#include "game/flow/GameManager.h"
#include "kit/movement/ICarryState.h"
#include "kit/movement/Inputs.h"
#include "kit/movement/KitNames.h"
#include "platform/core/Debug.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

namespace Gulfway {

void MovementCharacterController::Awake() {
    PlayerInputs = GetComponent<Inputs>();
    _controller = GetComponent<engine::CharacterController>();
    _characterTransform = GetTransform();
    // The speed that ResetOriginalSpeed and the end of a timed speed change go back to; later
    // changes to RunningSpeed do not alter it.
    _originalRunningSpeed = RunningSpeed;
}

void MovementCharacterController::Start() {
    if (engine::Camera* camera = engine::Camera::Main()) _cameraTransform = camera->GetTransform();
    // From here on DashCooldown is the time left and _dashCooldown the full length, so the first
    // dash waits for it too. _gravity is what Dashing restores after setting Gravity to 0.
    _dashCooldown = DashCooldown;
    _gravity = Gravity;
}

void MovementCharacterController::Update() {
    if (!GameManager::IsRunning()) return;
    CheckGroundStatus();
    if (engine::Input::GetMouseButtonDown(0)) down = true;
    if (engine::Input::GetMouseButtonUp(0)) down = false;
    // Forward intent is constant; the player only steers sideways.
    _vertical = 1;
    if (PlayerAnimator) PlayerAnimator->SetBool(KitNames::Running, _horizontal != 0 || _vertical != 0);
}

void MovementCharacterController::CheckGroundStatus() {
    engine::CharacterController* controller = _controller.Get();
    const engine::Transform& t = GetTransform();
    // Half the capsule in world units, so the ray ends 0.2 below the feet when the pivot is at the
    // centre: height 2 at scale 1 gives a ray of 1.2.
    const float halfHeight = controller ? controller->Height() * t.LossyScale().y * 0.5f : 1.0f;
    const bool wasGrounded = _isGrounded;
    _isGrounded = engine::Physics::Raycast(t.Position(), Vector3::Down(), 0.2f + halfHeight);
    // The single ray can miss at an edge where the capsule still rests, so the capsule's own
    // answer counts as well.
    if (!_isGrounded) _isGrounded = controller && controller->IsGrounded();
    // A landing is heard after a real time in the air, not after every bump of the ground.
    const double now = engine::Time::GameTime();
    if (!wasGrounded && _isGrounded && now - _leftGround >= kLandingAirTime) SoundManager::Cue(sounds::Land);
    if (wasGrounded && !_isGrounded) _leftGround = now;
}

// Steering: the ramp counts frames (0.2 a frame), so the same drag steers the same at any
// frame rate only in the number of frames it takes.
void MovementCharacterController::LateUpdate() {
    const float dt = engine::Time::DeltaTime();
    if (down) {
        const float x = engine::Input::MousePosition().x;
        bool turned = false;
        // A lastMousePos of 0 means there is no earlier position to compare with, so the first
        // held frame only records one.
        if (lastMousePos != 0 && x < lastMousePos) {
            _horizontal = Mathf::Max(_horizontal - dt * speed, -0.5f);
            // A change of direction restarts the ramp from 0, and turned keeps this frame from
            // adding to it.
            if (last != -1) {
                speed = 0;
                turned = true;
            }
            last = -1;
        }
        if (lastMousePos != 0 && x > lastMousePos) {
            _horizontal = Mathf::Min(_horizontal + dt * speed, 0.5f);
            if (last != 1) {
                speed = 0;
                turned = true;
            }
            last = 1;
        }
        if (!turned && speed <= 5) speed += 0.2f;
        // From the 13th frame of the ramp on (13 x 0.2 = 2.6), steering also drains towards 0 at 2
        // per second. A pointer held still then loses a full 0.5 in 0.25 s, while a moving one
        // still gains, because speed outgrows the drain.
        if (speed >= 2.5f) {
            if (last == 1) {
                _horizontal -= 2 * dt;
                if (_horizontal < 0) _horizontal = 0;
            } else if (last == -1) {
                _horizontal += 2 * dt;
                if (_horizontal > 0) _horizontal = 0;
            }
        }
        lastHorValue = _horizontal;
        lastMousePos = x;
    } else if (_horizontal != 0) {
        // After release the steering drains at the same rate. Clearing last at the end makes the
        // next drag count as a turn, whichever way it goes.
        if (last == 1) {
            _horizontal -= 2 * dt;
            if (_horizontal < 0) {
                _horizontal = 0;
                last = 0;
            }
        } else if (last == -1) {
            _horizontal += 2 * dt;
            if (_horizontal > 0) {
                _horizontal = 0;
                last = 0;
            }
        }
        lastMousePos = _horizontal;
    }
}

void MovementCharacterController::SetVisible(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get(); go && go->ActiveSelf() != visible) go->SetActive(visible);
}

void MovementCharacterController::FixedUpdate() {
    const float dt = engine::Time::FixedDeltaTime();
    engine::Transform& t = GetTransform();
    engine::CharacterController* controller = _controller.Get();
    const bool capsuleOn = controller && controller->Enabled();
    DashCooldown = Mathf::Max(DashCooldown - dt, 0.0f);

    // Without control the jetpack and parachute objects and the slow-fall state stay as they are.
    if (CanControl) {
        SetVisible(JetPackObject, Jetpack && _flyJetPack && JetPackFuel > 0 && !HoldingObject);
        // The request is used up here and becomes _slowFall, which lasts until the character is
        // grounded, HaveSlowFall is off or Jump clears it.
        if (_activeFall) {
            _activeFall = false;
            _slowFall = true;
        }
        if (HaveSlowFall && !_isGrounded && _slowFall) {
            SetVisible(SlowFallObject, true);
            if (capsuleOn) controller->Move(t.Forward() * SlowFallForwardSpeed);
            // Set anew in each step, so the fall does not build up speed; this step's gravity and
            // drag still apply below.
            _velocity.y = -SlowFallSpeed;
        } else {
            SetVisible(SlowFallObject, false);
            _slowFall = false;
        }
    }

    // An explicit Heading wins over the main camera; with neither, the error is logged once and
    // the world's forward is used.
    if (const engine::Transform* heading = Heading.Get()) {
        _forward = heading->Forward();
    } else if (const engine::Transform* camera = _cameraTransform.Get()) {
        _forward = camera->Forward();
    } else {
        if (!_reportedNoCamera)
            engine::Debug::LogError("MovementCharacterController on \"" + Name() +
                                    "\": no main camera; running along world forward");
        _reportedNoCamera = true;
        _forward = Vector3::Forward();
    }
    // Flattened and brought back to length 1, so a camera looking down does not weaken forward
    // against sideways.
    _forward.y = 0;
    _forward = _forward.Normalized();
    _right = Vector3(_forward.z, 0, -_forward.x);

    _move = _vertical * _forward + _horizontal * _right;
    // Kept before the slide is added, so the character faces where it steers and not where it
    // slips.
    _direction = _move;
    // On ground steeper than SlopeLimit the normal's sideways part pushes downhill. With n =
    // (0.87, 0.5, 0) and SlideFriction 0.3, x gains 0.5 x 0.87 x 0.7, about 0.30.
    if (!_isCorrectGrounded && _isGrounded) {
        const Vector3 n = _hitNormal;
        _move.x += (1 - n.y) * n.x * (1 - SlideFriction);
        _move.z += (1 - n.y) * n.z * (1 - SlideFriction);
    }
    // Steering changes the direction, not the pace: forward 1 with sideways 0.5 becomes about 0.89
    // and 0.45.
    _move = _move.Normalized();
    if (!_slowFall && capsuleOn) controller->Move(_move * dt * RunningSpeed);

    // The move may have reported hits that destroyed this character.
    if (!IsAlive()) return;
    // Checked after the move because its hits have just updated _hitNormal; the result is used in
    // the next step.
    _isCorrectGrounded = Vector3::Angle(Vector3::Up(), _hitNormal) <= SlopeLimit;
    if (_direction != Vector3::Zero()) t.SetRotation(Quaternion::LookRotation(_direction));

    // Gravity stops adding once the fall is faster than MaxDownYVelocity, so the limit can be
    // passed by one step's worth. Dividing for drag slows each axis without ever turning its sign,
    // for drag values of 0 or more.
    if (_velocity.y >= -MaxDownYVelocity) _velocity.y += Gravity * dt;
    _velocity.x /= 1 + DragForce.x * dt;
    _velocity.y /= 1 + DragForce.y * dt;
    _velocity.z /= 1 + DragForce.z * dt;
    // Fetched again, since a hit reported by the first move may have removed or disabled the
    // controller.
    controller = _controller.Get();
    if (controller && controller->Enabled()) controller->Move(_velocity * dt);
    if (!IsAlive()) return;

    if (engine::Animator* animator = PlayerAnimator.Get();
        animator && animator->GetBool(KitNames::Grounded) != _isGrounded)
        animator->SetBool(KitNames::Grounded, _isGrounded);
}

void MovementCharacterController::Jump(float jumpHeight) {
    if (!CanJump || !CanControl) return;
    _slowFall = false;
    // Forgetting the platform lets a landing on the same one record a new pose.
    CurrentActivePlatform = nullptr;
    SetVisible(SlowFallObject, false);
    if (_isGrounded) {
        // Drops the old slope normal so that it adds no slide to the jump.
        _hitNormal = Vector3::Zero();
        if (PlayerAnimator) PlayerAnimator->SetTrigger(KitNames::Jump);
        // A jump from the ground arms one air jump, which spends it; the sound below is chosen by
        // the same flag.
        _doubleJump = true;
    } else if (CanDoubleJump && _doubleJump) {
        _doubleJump = false;
    } else {
        return;
    }
    SoundManager::Cue(_doubleJump ? sounds::Jump : sounds::AirJump);
    // A non-negative gravity would ask for the root of a negative number: no lift then.
    _velocity.y = Mathf::Sqrt(Mathf::Max(jumpHeight * -2 * Gravity, 0.0f));
    if (JumpEffect) {
        if (const engine::Transform* low = LowZonePosition.Get())
            JumpEffect->Instantiate(low->Position(), low->Rotation());
        else
            JumpEffect->Instantiate(GetTransform().Position(), GetTransform().Rotation());
    }
}

void MovementCharacterController::Dash() {
    if (!CanDash || DashCooldown > 0 || _flyJetPack) return;
    DashCooldown = _dashCooldown;
    SoundManager::Cue(sounds::Dash);
    const engine::Transform& t = GetTransform();
    if (DashEffect) DashEffect->Instantiate(t.Position(), t.Rotation());
    if (PlayerAnimator) PlayerAnimator->SetTrigger(KitNames::Dash);
    // The dash force also sets the time without control: 5 gives 0.5 s.
    StartRoutine(Dashing(DashForce / 10));
    const float dt = engine::Time::DeltaTime();
    if (dt <= 0) return;
    const Vector3 f = t.Forward();
    // The start speed that lets drag use up the dash after roughly DashForce units. Force 5, drag
    // 8 and dt 0.02 give 5 x ln(1.16) / 0.02, about 37 units per second, which fades out after
    // about 4.6 units. With drag 0 there is no push.
    _velocity.x -= f.x * DashForce * Mathf::Log(1 / (1 + dt * DragForce.x)) / dt;
    _velocity.z -= f.z * DashForce * Mathf::Log(1 / (1 + dt * DragForce.z)) / dt;
}

engine::Routine MovementCharacterController::Dashing(float time) {
    CanControl = false;
    // In the air the dash flies level: the fall is stopped and gravity is off until the wait ends.
    // On the ground gravity stays on.
    if (!_isGrounded) {
        _velocity.y = 0;
        Gravity = 0;
    }
    co_await engine::WaitSeconds(time);
    CanControl = true;
    Gravity = _gravity;
}

void MovementCharacterController::AddFuel(float fuel) {
    // Fuel above the capacity is lost; the log shows the amount offered, not the amount kept.
    JetPackFuel = Mathf::Min(JetPackFuel + fuel, JetPackMaxFuelCapacity);
    char amount[32];
    std::snprintf(amount, sizeof amount, "%g", static_cast<double>(fuel));
    engine::Debug::Log(std::string("Fuel +") + amount);
}

void MovementCharacterController::ResetOriginalSpeed() {
    const ICarryState* carry = GetComponent<ICarryState>();
    RunningSpeed = carry && carry->CarryBusy() ? carry->CarrySpeed() : _originalRunningSpeed;
}

void MovementCharacterController::LookAtTarget(const engine::Transform& target) {
    engine::Transform& t = GetTransform();
    const Vector3 to = target.Position() - t.Position();
    // Closer than a millionth of a unit there is no direction to look in, so the rotation stays.
    if (to.SqrMagnitude() < 1e-12f) return;
    // Only the yaw is taken, so a higher or lower target does not tilt the character. FixedUpdate
    // turns it back to the running direction when there is one.
    const float yaw = Quaternion::LookRotation(to, Vector3::Up()).EulerAngles().y;
    t.SetRotation(Quaternion::Euler(0, yaw, 0));
}

void MovementCharacterController::ChangeSpeedInTime(float speedPlus, float time) {
    StartRoutine(ModifySpeedByTime(speedPlus, time));
}

engine::Routine MovementCharacterController::ModifySpeedByTime(float speedPlus, float time) {
    const float boosted = RunningSpeed + speedPlus;
    // A slowdown stops at 0 instead of running backwards: 10 with -15 gives 0.
    RunningSpeed = boosted > 0 ? boosted : 0;
    co_await engine::WaitSeconds(time);
    RunningSpeed = _originalRunningSpeed;
}

void MovementCharacterController::InvertPlayerControls(float invertTime) {
    if (!_invertedControl) StartRoutine(InvertControls(invertTime));
}

engine::Routine MovementCharacterController::InvertControls(float invertTime) {
    co_await engine::WaitSeconds(0.1f);
    _invertedControl = true;
    co_await engine::WaitSeconds(invertTime);
    _invertedControl = false;
}

void MovementCharacterController::ActivateDeactivateDoubleJump(bool canDoubleJump) {
    CanDoubleJump = canDoubleJump;
    // Jump gives up at once without CanJump, so allowing the double jump must allow jumping too.
    // Switching it off leaves CanJump alone.
    if (canDoubleJump) CanJump = true;
}

engine::Routine MovementCharacterController::DeactivatePlayerControlByTime(float time) {
    // Runs on the caller's component, which may outlive this character: hold it weakly.
    const engine::Ref<MovementCharacterController> self(this);
    // With the capsule off, FixedUpdate skips its moves, so the character neither runs nor falls
    // during the wait.
    if (engine::CharacterController* controller = _controller.Get()) controller->SetEnabled(false);
    CanControl = false;
    co_await engine::WaitSeconds(time);
    MovementCharacterController* character = self.Get();
    if (!character) co_return;
    character->CanControl = true;
    if (engine::CharacterController* controller = character->_controller.Get()) controller->SetEnabled(true);
}

void MovementCharacterController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    _hitNormal = hit.normal;
    const Vector3 m = hit.moveDirection;
    engine::Transform* touched = hit.transform.Get();
    // A landing: moving almost straight down onto a surface tilted less than about 66 degrees
    // (normal y above 0.41). Other touches, such as walls, clear the platform.
    if (m.y < -0.9f && hit.normal.y > 0.41f) {
        if (touched && CurrentActivePlatform.Get() == touched) return;
        CurrentActivePlatform = touched;
        UpdateMovingPlatform();
    } else {
        CurrentActivePlatform = nullptr;
    }

    engine::Rigidbody* body = hit.rigidbody.Get();
    if (!body || body->IsKinematic()) return;
    ICarryState* carry = GetComponent<ICarryState>();
    // A body underfoot is not pushed; it only blocks picking up, until a loose body is touched
    // from the side.
    if (m.y < -0.3f) {
        if (carry) carry->SetBadPosition(true);
        return;
    }
    if (carry) carry->SetBadPosition(false);
    // Either the body takes on a flat velocity at once, or it gets a force at the touched point,
    // which can also spin it.
    if (PushInFixedDirections)
        body->SetVelocity(Vector3(m.x * PushPower, 0, m.z * PushPower));
    else
        body->AddForceAtPosition(Vector3(m.x, 0, m.z) * PushPower * 10, hit.point);
}

// The pose on landing is recorded for content that wants it; the character is not carried.
void MovementCharacterController::UpdateMovingPlatform() {
    const engine::Transform* platform = CurrentActivePlatform.Get();
    if (!platform) return;
    const engine::Transform& t = GetTransform();
    _activeGlobalPlatformPoint = t.Position();
    _activeLocalPlatformPoint = platform->InverseTransformPoint(_activeGlobalPlatformPoint);
    _activeGlobalPlatformRotation = t.Rotation();
    // The character's rotation as seen from the platform: platform yaw 30 and character yaw 90
    // give 60.
    _activeLocalPlatformRotation = Quaternion::Inverse(platform->Rotation()) * t.Rotation();
}

} // namespace Gulfway

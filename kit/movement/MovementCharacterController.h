// MovementCharacterController: moves one character with the engine's capsule controller. It
// runs forward on its own along the main camera's view, is steered sideways by dragging the
// primary pointer, and offers jumps (one air jump), a dash, timed speed changes, timed loss of
// control and pushing of loose bodies to the buttons, pickups and zones around it.
//
// Notes:
// - The per-frame part (ground check, pointer state, forward drive) runs only while a run is
//   in progress; steering (after all updates) and the physics step run in every phase.
// - Gravity, the fall-speed limit, per-axis drag and sliding on slopes too steep to walk are
//   integrated here each physics step; the capsule only resolves the motion.
// - DashCooldown counts down by the physics step time to 0, so a dash is possible again that
//   many seconds after the last one (and after the controller first became active).
// - Jetpack flight and slow fall are flags only: nothing requests them, so they never act.
// Dependencies: the capsule controller, the animator, the game flow's phase flags, carrying
// (through ICarryState) and the character's input source (Inputs).
#pragma once

#include <cstdint>

#include "framework/ui/JetPackFuelSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Animator.h"

namespace Gulfway {

class Inputs;

class MovementCharacterController : public engine::Component, public Torvane::UI::IJetPackFuelSource {
public:
    float RunningSpeed = 5;                         ///< driven speed, units per second
    float SlopeLimit = 45;                          ///< steepest walkable ground, degrees from world up
    float SlideFriction = 0.3f;                     ///< share of the slope push removed while sliding
    float Gravity = -30;                            ///< vertical acceleration, units per second squared
    float MaxDownYVelocity = 15;                    ///< gravity is added only while vy >= -this
    bool CanControl = true;                         ///< false while a dash or a loss of control runs
    bool CanJump = true;                            ///< jump ability
    float JumpHeight = 2;                           ///< height the on-screen jump button asks for, units
    bool CanDoubleJump = true;                      ///< air-jump ability
    bool CanDash = true;                            ///< dash ability
    float DashCooldown = 3;                         ///< seconds until the next dash is allowed
    float DashForce = 5;                            ///< dash strength; a dash lasts DashForce / 10 seconds
    bool Jetpack = true;                            ///< jetpack ability flag
    float JetPackMaxFuelCapacity = 90;              ///< upper bound of JetPackFuel
    float JetPackFuel = 0;                          ///< current fuel
    float JetPackForce = 0;                         ///< jetpack lift setting (no flight in this system)
    float FuelConsumeSpeed = 0;                     ///< fuel per second of flight (no flight in this system)
    bool HaveSlowFall = false;                      ///< slow-fall ability flag
    float SlowFallSpeed = 1.5f;                     ///< sink speed while slow-falling, units per second
    float SlowFallForwardSpeed = 0.1f;              ///< forward drift per physics step while slow-falling
    bool PushInFixedDirections = false;             ///< loose bodies get a set velocity instead of a force
    float PushPower = 2;                            ///< push strength
    engine::Vector3 DragForce;                      ///< per-axis drag on the free velocity, per second
    bool HoldingObject = false;                     ///< an object is carried
    engine::Ref<engine::Animator> PlayerAnimator;   ///< gets "Running", "Grounded", "Jump", "Dash"
    engine::Ref<engine::Transform> LowZonePosition; ///< where jump effects appear
    engine::TemplateRef JumpEffect;                 ///< optional, copied on each jump
    engine::TemplateRef DashEffect;                 ///< optional, copied on each dash
    engine::Ref<engine::GameObject> JetPackObject;  ///< jetpack visual, shown only in flight
    engine::Ref<engine::GameObject> SlowFallObject; ///< parachute visual
    engine::Ref<Inputs> PlayerInputs;               ///< found on this object at creation
    engine::Ref<engine::Transform> CurrentActivePlatform; ///< what the character last landed on
    /// When set, the character runs along this transform's facing in place of the main camera's,
    /// so a camera that turns to look around does not steer it.
    engine::Ref<engine::Transform> Heading;

    /// Jump from the ground, or use the one air jump; height in world units.
    void Jump(float jumpHeight);
    /// Dash along the facing when allowed (see DashCooldown).
    void Dash();
    /// Adds fuel (negative lowers it), capped at JetPackMaxFuelCapacity.
    void AddFuel(float fuel);
    /// Back to the carry speed while carrying, else to the speed at creation.
    void ResetOriginalSpeed();
    /// Turns to face `target` about world up only.
    void LookAtTarget(const engine::Transform& target);
    void ChangeSpeed(float newSpeed) { RunningSpeed = newSpeed; }
    /// RunningSpeed + speedPlus (0 if not positive) for `time` seconds, then the initial speed.
    void ChangeSpeedInTime(float speedPlus, float time);
    /// Starts an inversion of `invertTime` seconds unless one is running.
    void InvertPlayerControls(float invertTime);
    void ActivateDeactivateJump(bool active) { CanJump = active; }
    void ActivateDeactivateDash(bool active) { CanDash = active; }
    void ActivateDeactivateSlowFall(bool active) { HaveSlowFall = active; }
    void ActivateDeactivateJetpack(bool active) { Jetpack = active; }
    /// Sets CanDoubleJump; turning it on also sets CanJump.
    void ActivateDeactivateDoubleJump(bool canDoubleJump);
    /// Capsule off and no control for `time` seconds; the caller starts (and owns) the routine.
    [[nodiscard]] engine::Routine DeactivatePlayerControlByTime(float time);

    /// Drops the free velocity (gravity, jumps, dashes): used when the character is put back.
    void StopFreeMotion() { _velocity = engine::Vector3::Zero(); }

    [[nodiscard]] float GetJetPackFuel() const override { return JetPackFuel; }

    // ---- read-outs for the scene, the help overlay and tests ----
    [[nodiscard]] engine::Vector3 Velocity() const { return _velocity; }
    [[nodiscard]] float Horizontal() const { return _horizontal; }
    [[nodiscard]] float Vertical() const { return _vertical; }
    [[nodiscard]] bool IsGrounded() const { return _isGrounded; }
    [[nodiscard]] bool IsCorrectGrounded() const { return _isCorrectGrounded; }
    [[nodiscard]] bool HasAirJump() const { return _doubleJump; }
    [[nodiscard]] bool ControlsInverted() const { return _invertedControl; }
    [[nodiscard]] bool SlowFalling() const { return _slowFall; }
    [[nodiscard]] float SteeringSpeed() const { return speed; }
    [[nodiscard]] float LastPointerX() const { return lastMousePos; }
    [[nodiscard]] int LastDragDirection() const { return last; }
    [[nodiscard]] bool PointerHeld() const { return down; }
    [[nodiscard]] engine::Vector3 HitNormal() const { return _hitNormal; }
    [[nodiscard]] float OriginalRunningSpeed() const { return _originalRunningSpeed; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    void CheckGroundStatus();
    void UpdateMovingPlatform();
    void SetVisible(const engine::Ref<engine::GameObject>& object, bool visible);
    engine::Routine ModifySpeedByTime(float speedPlus, float time);
    engine::Routine InvertControls(float invertTime);
    engine::Routine Dashing(float time);

    [[maybe_unused]] engine::Vector3 _moveDirection; // not used by the controller
    engine::Vector3 _activeGlobalPlatformPoint;
    engine::Vector3 _activeLocalPlatformPoint;
    engine::Quaternion _activeGlobalPlatformRotation{0, 0, 0, 0};
    engine::Quaternion _activeLocalPlatformRotation{0, 0, 0, 0};
    engine::Ref<engine::Transform> _characterTransform;
    engine::Ref<engine::CharacterController> _controller;
    engine::Vector3 _velocity;
    float _horizontal = 0;
    float _vertical = 0;
    // Nothing requests these in this system: no jump or dash request flag, no flight, no slow fall.
    [[maybe_unused]] bool _jump = false;
    [[maybe_unused]] bool _dash = false;
    bool _flyJetPack = false, _slowFall = false;
    engine::Ref<engine::Transform> _cameraTransform;
    engine::Vector3 _forward, _right;
    float _originalRunningSpeed = 5;
    float _dashCooldown = 3;
    float _gravity = -30;
    bool _doubleJump = false;
    bool _invertedControl = false;
    bool _isCorrectGrounded = false;
    bool _isGrounded = false;
    static constexpr double kLandingAirTime = 0.25; // seconds in the air a landing is heard after
    double _leftGround = 0;                         // game time the ground was last left
    bool _activeFall = false;
    engine::Vector3 _hitNormal;
    engine::Vector3 _move;
    engine::Vector3 _direction;
    bool down = false;
    float lastMousePos = 0;
    float lastHorValue = 0;
    std::int32_t last = 0;
    float speed = 0;
    bool _reportedNoCamera = false;
};

} // namespace Gulfway

/*
 * Moves and watches the course's own parts. The finish turns the player's first crossing into the
 * LevelFinished event, the shuttle derives its place from game time alone, and the figure is posed
 * afresh each frame from animator flags and a few smoothed values.
 */
#include "content/course/CourseParts.h"

#include <cmath>

#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "kit/movement/KitNames.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

using engine::Quaternion;
using engine::Vector3;

namespace content::course {

void CourseFinish::OnTriggerEnter(engine::Collider& other) {
    if (_reached || !other.CompareTag(Gulfway::KitNames::PlayerTag) || !GameManager::IsRunning()) return;
    // Set before the event goes out, so a handler that leads back here cannot raise it twice.
    _reached = true;
    engine::Debug::Log("COURSE FINISHED");
    for (const engine::Ref<engine::ParticleSystem>& burst : confetti)
        if (engine::ParticleSystem* particles = burst.Get()) particles->Play();
    Torvane::Events::LevelFinished.Call();
}

void Shuttle::Update() {
    const float span = Vector3::Distance(from, to);
    if (span <= 0 || speed <= 0) return;
    // One cycle is there and back: 4.2 units at speed 1.5 take 5.6 s. At 1.4 s the phase is 0.25
    // and t is 0.5, the middle. The remainder is taken in double, so long sessions do not make the
    // motion coarse.
    const double cycle = 2.0 * static_cast<double>(span / speed);
    const auto phase = static_cast<float>(std::fmod(engine::Time::GameTime(), cycle) / cycle); // 0..1
    const float t = phase < 0.5f ? phase * 2 : 2 - phase * 2;
    GetTransform().SetPosition(Vector3::Lerp(from, to, t));
}

void CoursePose::Start() {
    static constexpr const char* kNames[PartCount] = {"Body",     "Head",    "LeftArm",
                                                      "RightArm", "LeftLeg", "RightLeg"};
    for (int i = 0; i < PartCount; ++i)
        _parts[static_cast<std::size_t>(i)] = GetTransform().Find(kNames[i]);
}

void CoursePose::Update() {
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    const float dt = engine::Time::DeltaTime();
    const bool running = animator->GetBool(Gulfway::KitNames::Running);
    const bool grounded = animator->GetBool(Gulfway::KitNames::Grounded);
    const bool carrying = animator->GetBool(Gulfway::KitNames::Carrying);
    const bool won = animator->GetBool("isWon");
    // A dash sets the lean to full; it fades at 2.5 a second, so it is gone after 0.4 s.
    if (animator->ConsumeTrigger(Gulfway::KitNames::Dash)) _lean = 1;
    // The result is dropped on purpose: the pose reads the flags, and the trigger is merely used
    // up.
    animator->ConsumeTrigger(Gulfway::KitNames::Jump);
    _lean = engine::Mathf::Max(_lean - dt * 2.5f, 0.0f);
    const float airTarget = grounded || !running ? 0.0f : 1.0f;
    // The clamp keeps a frame longer than 1/12 s from overshooting the target.
    _air += (airTarget - _air) * engine::Mathf::Clamp01(dt * 12);
    if (running && grounded) _clock += dt;

    // 2.4 strides a second, 40 degrees each way. The clock stops off the ground, so the stride
    // resumes where it left off.
    const float swing = running && grounded ? std::sin(_clock * 2 * engine::Mathf::PI * 2.4f) * 40 : 0;
    auto set = [&](Part part, float pitch, float roll = 0) {
        if (engine::Transform* t = _parts[part].Get()) t->SetLocalRotation(Quaternion::Euler(pitch, 0, roll));
    };
    const float legTuck = -50 * _air;
    set(LeftLeg, swing * (1 - _air) + legTuck);
    set(RightLeg, -swing * (1 - _air) + legTuck * 0.6f);
    if (carrying) {
        set(LeftArm, -90);
        set(RightArm, -90);
    } else if (won) {
        set(LeftArm, 0, -160);
        set(RightArm, 0, 160);
    } else {
        set(LeftArm, -swing * (1 - _air) - 20 * _air, -50 * _air);
        set(RightArm, swing * (1 - _air) - 20 * _air, 50 * _air);
    }
    set(Body, 30 * _lean + (running ? 8 : 0));
    if (engine::Transform* body = _parts[Body].Get()) {
        const float hop =
            won ? std::fabs(std::sin(static_cast<float>(engine::Time::GameTime()) * 6)) * 0.25f : 0;
        // Only y is replaced, so x and z stay as the figure was built.
        Vector3 p = body->LocalPosition();
        p.y = 0.62f + hop;
        body->SetLocalPosition(p);
    }
}

} // namespace content::course

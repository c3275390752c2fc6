/*
 * Animates a figure's parts by adding blended offsets to a recorded rest placement. Rebind finds
 * the parts and stores their rest position and rotation; each Update then advances a clock, shifts
 * the state weights towards the state the Animator asks for, computes an offset per state and
 * part, and writes rest plus weighted sum. Since every write starts from the rest values, offsets
 * do not build up from frame to frame.
 */
#include "platform/render/ProceduralPose.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/render/Animator.h"

namespace engine {
namespace {

// Depth first: a child is tested before its own subtree, and that subtree before the next sibling,
// so a deep match under an early child wins over a direct child further on. The root itself is not
// tested.
Transform* FindDescendant(const Transform& root, const std::string& name) {
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        Transform& child = root.GetChild(i);
        if (child.GetGameObject().Name() == name) return &child;
        if (Transform* found = FindDescendant(child, name)) return found;
    }
    return nullptr;
}

struct Offset {
    Vector3 euler;    // degrees, added to the rest rotation
    Vector3 position; // added to the rest position
};

} // namespace

ProceduralPose::State ProceduralPose::CurrentState() const {
    const Animator* animator = GetComponent<Animator>();
    if (!animator) return State::Idle;
    const auto asked = [animator](const std::string& name) {
        return !name.empty() && animator->GetBool(name);
    };
    if (asked(parameters.lost)) return State::Lost;
    if (asked(parameters.won)) return State::Won;
    if (asked(parameters.running)) return State::Running;
    return State::Idle;
}

// Call this only while the parts stand in their rest placement; in mid-pose, the current offsets
// would be recorded as part of the rest. A part that is not found gets an empty entry, which
// Update skips.
void ProceduralPose::Rebind() {
    for (std::size_t i = 0; i < PartCount; ++i) {
        Transform* t = FindDescendant(GetTransform(), partNames[i]);
        _parts[i] = t ? Bound{t, t->LocalPosition(), t->LocalRotation()} : Bound{};
    }
    _bound = true;
}

void ProceduralPose::Start() {
    if (!_bound) Rebind();
}

void ProceduralPose::Update() {
    if (!_bound) Rebind();
    const Animator* animator = GetComponent<Animator>();
    const float speed = animator ? animator->speed : 1.0f;
    // The Animator's speed scales both the clock and the blending, so a speed of 0 freezes the
    // figure.
    const float dt = Time::DeltaTime() * speed;
    _clock += dt;

    // Blend towards the requested state.
    const auto target = static_cast<std::size_t>(CurrentState());
    // With blendSpeed 8 and dt 0.02 the step is 0.16, so going from Idle to Running gives weights
    // 0.84 and 0.16 after one frame. The changes cancel out, which keeps the sum at 1. The clamp
    // stops a long frame from overshooting: from dt 0.125 on, the target is reached at once.
    const float step = Mathf::Clamp01(blendSpeed * dt);
    for (std::size_t s = 0; s < _weights.size(); ++s)
        _weights[s] += ((s == target ? 1.0f : 0.0f) - _weights[s]) * step;

    const float stride = std::sin(2.0f * Mathf::PI * strideFrequency * _clock);
    // The absolute value folds each sine cycle into two upward arcs, so 1.5 cycles per second give
    // three hops per second.
    const float hop = std::abs(std::sin(2.0f * Mathf::PI * 1.5f * _clock));
    const float breathe = std::sin(2.0f * Mathf::PI * 0.5f * _clock);
    // The first index is the numeric value of State, so this order must follow that enum. Parts a
    // pose does not mention keep their empty offset.
    std::array<std::array<Offset, PartCount>, 4> poses{};
    // Idle: a slow breath.
    poses[0][Body].position = {0, bobHeight * 0.25f * breathe, 0};
    // Running: legs and arms swing in opposition, the body bobs and leans into the run.
    poses[1][Body] = {{8, 0, 0}, {0, bobHeight * std::abs(stride), 0}};
    poses[1][LeftLeg].euler = {swingAngle * stride, 0, 0};
    poses[1][RightLeg].euler = {-swingAngle * stride, 0, 0};
    poses[1][LeftArm].euler = {-swingAngle * 0.8f * stride, 0, 0};
    poses[1][RightArm].euler = {swingAngle * 0.8f * stride, 0, 0};
    // Won: arms up, waving, and a hop.
    poses[2][Body].position = {0, bobHeight * 2.5f * hop, 0};
    poses[2][Head].position = {0, bobHeight * 2.5f * hop, 0};
    // The wave swings between -175 and -145 degrees, mirrored on the other arm.
    poses[2][LeftArm].euler = {0, 0, -160 + 15 * stride};
    poses[2][RightArm].euler = {0, 0, 160 - 15 * stride};
    // Lost: the body slumps forward, the head drops, the limbs flop outwards.
    poses[3][Body].euler = {70, 0, 0};
    poses[3][Head].euler = {45, 0, 0};
    poses[3][LeftArm].euler = {30, 0, -100};
    poses[3][RightArm].euler = {30, 0, 100};
    poses[3][LeftLeg].euler = {0, 0, -20};
    poses[3][RightLeg].euler = {0, 0, 20};

    for (std::size_t i = 0; i < PartCount; ++i) {
        Transform* t = _parts[i].transform.Get();
        if (!t) continue;
        Offset sum;
        for (std::size_t s = 0; s < poses.size(); ++s) {
            sum.euler += poses[s][i].euler * _weights[s];
            sum.position += poses[s][i].position * _weights[s];
        }
        t->SetLocalPosition(_parts[i].restPosition + sum.position);
        // The offset is multiplied on the right, so it turns the part about its own rest axes
        // rather than the parent's.
        t->SetLocalRotation(_parts[i].restRotation * Quaternion::Euler(sum.euler));
    }
}

} // namespace engine

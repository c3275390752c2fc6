// CourseParts: small scene components of the course that are content, not kit: the finish
// line, a block shuttling across the track, a stick-figure pose driven by the kit's animator
// parameters, and a button that reports being held.
#pragma once

#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/PointerHandlers.h"

namespace content::course {

/// Raises LevelFinished once when the "Player" crosses it during a run, and fires its
/// confetti.
class CourseFinish : public engine::Component {
public:
    std::array<engine::Ref<engine::ParticleSystem>, 2> confetti;
    void OnTriggerEnter(engine::Collider& other) override;
    [[nodiscard]] bool Reached() const { return _reached; }

private:
    bool _reached = false;
};

/// Moves its object back and forth between `from` and `to` (world), `speed` units a second.
class Shuttle : public engine::Component {
public:
    engine::Vector3 from, to;
    float speed = 1.5f;
    void Update() override;
};

/// Poses the figure's parts ("Body", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg")
/// from the animator on its object: a stride while "Running" and "Grounded", tucked legs and
/// raised arms in the air, arms forward while "Carrying", a forward lean on "Dash", a hop on
/// "isWon".
class CoursePose : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    enum Part : std::uint8_t { Body, Head, LeftArm, RightArm, LeftLeg, RightLeg, PartCount };
    std::array<engine::Ref<engine::Transform>, PartCount> _parts;
    float _clock = 0;
    float _lean = 0;
    float _air = 0;
};

/// A press-and-hold target: `onHold(true)` on press, `onHold(false)` on release.
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    std::function<void(bool)> onHold;
    void OnPointerDown(const engine::PointerEventData&) override {
        if (onHold) onHold(true);
    }
    void OnPointerUp(const engine::PointerEventData&) override {
        if (onHold) onHold(false);
    }
    void OnDisable() override {
        if (onHold) onHold(false);
    }
};

} // namespace content::course

// Base: the common base class of the game's own components.
//
// It gives a component one-line accessors for its own transform (on a UI rectangle "position"
// is the 2-D anchored position), tween helpers for its transform and its visual, a registry of
// the sequences it started (paused, resumed, killed or tested by identifier, and all killed
// without completing when the component is disabled), activation helpers and a delayed action
// in game or real time.
//
// Notes:
//  - A UI rectangle is an exact class test on the transform (RectTransform); its z cannot be
//    read, set or tweened: those calls throw NotImplementedError("RectTransfrom does not have
//    anchoredPosition.z") and change nothing. The whole-vector calls drop z or report 0.
//  - The visual is the first of Image, Text, RichText on the component's own object; the
//    colour calls throw NotImplementedError without one.
//  - Sequences of an object on the "UI" layer run in real time, all others in game time.
//  - The disable step is OnDisable: an override must call Base::OnDisable().
//  - A registered sequence's kill callback belongs to the registry; do not replace it.
//  - Overriding Sequence(span) hides the initializer-list form; add `using Base::Sequence;`.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {
class Graphic;
class RectTransform;
} // namespace engine

namespace Torvane::Core {

class Base : public engine::Component {
public:
    Base() = default;

    // ---- transform: hierarchy ----
    /// Detaches from the parent, keeping the world placement.
    virtual void Unparent();
    /// Order among the siblings (negative counts as 0).
    virtual void SetSiblingIndex(int index);

    // ---- transform: position (anchored position on a UI rectangle) ----
    [[nodiscard]] virtual engine::Vector3 GetPosition() const;
    [[nodiscard]] virtual float GetPositionX() const;
    [[nodiscard]] virtual float GetPositionY() const;
    [[nodiscard]] virtual float GetPositionZ() const;
    [[nodiscard]] virtual engine::Vector3 GetLocalPosition() const;
    [[nodiscard]] virtual float GetLocalPositionX() const;
    [[nodiscard]] virtual float GetLocalPositionY() const;
    [[nodiscard]] virtual float GetLocalPositionZ() const;

    // ---- transform: rotation (degrees) and scale ----
    [[nodiscard]] virtual engine::Quaternion GetRotation() const;
    [[nodiscard]] virtual engine::Quaternion GetLocalRotation() const;
    [[nodiscard]] virtual engine::Vector3 GetEulerRotation() const;
    [[nodiscard]] virtual engine::Vector3 GetLocalEulerRotation() const;
    [[nodiscard]] virtual float GetRotationX() const;
    [[nodiscard]] virtual float GetRotationY() const;
    [[nodiscard]] virtual float GetRotationZ() const;
    [[nodiscard]] virtual float GetLocalRotationX() const;
    [[nodiscard]] virtual float GetLocalRotationY() const;
    [[nodiscard]] virtual float GetLocalRotationZ() const;
    /// Local scale.
    [[nodiscard]] virtual engine::Vector3 GetScale() const;
    [[nodiscard]] virtual float GetScaleX() const;
    [[nodiscard]] virtual float GetScaleY() const;
    [[nodiscard]] virtual float GetScaleZ() const;

    virtual void SetPosition(engine::Vector3 position);
    virtual void SetPositionX(float x);
    virtual void SetPositionY(float y);
    virtual void SetPositionZ(float z);
    virtual void SetLocalPosition(engine::Vector3 localPosition);
    virtual void SetLocalPositionX(float x);
    virtual void SetLocalPositionY(float y);
    virtual void SetLocalPositionZ(float z);
    virtual void SetRotation(engine::Quaternion rotation);
    /// World Euler angles, degrees.
    virtual void SetRotation(engine::Vector3 eulerAngles);
    virtual void SetLocalRotation(engine::Quaternion rotation);
    virtual void SetLocalRotation(engine::Vector3 eulerAngles);
    virtual void SetRotationX(float x);
    virtual void SetRotationY(float y);
    virtual void SetRotationZ(float z);
    virtual void SetLocalRotationX(float x);
    virtual void SetLocalRotationY(float y);
    virtual void SetLocalRotationZ(float z);
    virtual void SetScale(engine::Vector3 scale);
    virtual void SetScale(float scale);
    virtual void SetScale(float x, float y, float z);
    virtual void SetScaleX(float x);
    virtual void SetScaleY(float y);
    virtual void SetScaleZ(float z);

protected:
    /// The disable step: kills every registered sequence without completing it.
    void OnDisable() override;

public:
    // ---- the sequence registry ----
    /// A new sequence playing `tweens` one after the other, registered until it dies. It starts
    /// on the next tween update, so loops, an id or callbacks may still be set on it.
    virtual engine::Tween Sequence(std::span<const engine::Tween> tweens);
    engine::Tween Sequence(std::initializer_list<engine::Tween> tweens) {
        return Sequence(std::span<const engine::Tween>(tweens.begin(), tweens.size()));
    }
    /// Pause / play every registered sequence whose identifier is `id`, first to last.
    virtual void PauseSequence(std::string_view id);
    virtual void PauseSequences();
    virtual void ResumeSequence(std::string_view id);
    virtual void ResumeSequences();
    /// Kills every registered sequence with identifier `id`, last to first.
    virtual void KillSequence(std::string_view id, bool complete);
    /// Kills every registered sequence, last to first, and empties the registry.
    virtual void KillSequences(bool complete);
    [[nodiscard]] virtual bool ContainsSequence(std::string_view id) const;
    /// Whether any sequence is registered.
    [[nodiscard]] virtual bool IsAnySequenceRunning() const;

    // ---- sequence building blocks (not registered) ----
    /// A sequence holding only an interval of `delay` seconds.
    virtual engine::Tween Delay(float delay);
    /// A sequence holding only `tweenCallback`, at its start.
    virtual engine::Tween OnFinish(engine::TweenCallback tweenCallback);

    // ---- tween helpers (durations in seconds; the engine's default ease) ----
    virtual engine::Tween Move(engine::Vector3 endValue, float duration);
    virtual engine::Tween MoveX(float endValue, float duration);
    virtual engine::Tween MoveY(float endValue, float duration);
    virtual engine::Tween MoveZ(float endValue, float duration);
    virtual engine::Tween MoveLocal(engine::Vector3 endValue, float duration);
    virtual engine::Tween MoveLocalX(float endValue, float duration);
    virtual engine::Tween MoveLocalY(float endValue, float duration);
    virtual engine::Tween MoveLocalZ(float endValue, float duration);
    virtual engine::Tween Rotate(engine::Quaternion endValue, float duration);
    /// World Euler angles, the shortest way.
    virtual engine::Tween Rotate(engine::Vector3 endValue, float duration);
    /// To (endValue, current y, current z), the others read when the tween is built.
    virtual engine::Tween RotateX(float endValue, float duration);
    virtual engine::Tween RotateY(float endValue, float duration);
    virtual engine::Tween RotateZ(float endValue, float duration);
    virtual engine::Tween RotateLocal(engine::Quaternion endValue, float duration);
    virtual engine::Tween RotateLocal(engine::Vector3 endValue, float duration);
    virtual engine::Tween RotateLocalX(float endValue, float duration);
    virtual engine::Tween RotateLocalY(float endValue, float duration);
    virtual engine::Tween RotateLocalZ(float endValue, float duration);
    virtual engine::Tween Scale(engine::Vector3 endValue, float duration);
    virtual engine::Tween Scale(float endValue, float duration);
    virtual engine::Tween ScaleX(float endValue, float duration);
    virtual engine::Tween ScaleY(float endValue, float duration);
    virtual engine::Tween ScaleZ(float endValue, float duration);
    /// The alpha of the visual's colour.
    virtual engine::Tween Fade(float endValue, float duration);
    virtual engine::Tween Color(engine::Color endValue, float duration);

    // ---- the visual's colour ----
    [[nodiscard]] virtual float GetFade() const;
    virtual void SetFade(float fade);
    [[nodiscard]] virtual engine::Color GetColor() const;
    virtual void SetColor(engine::Color color);

    // ---- activation and delays ----
    void Activate();
    /// Also disables the component, which kills its sequences.
    void Deactivate();
    /// Runs `action` once after `delay` seconds of game time (real time when
    /// `timeIndependent`): a delay of 0 fires in the next frame, a negative one before this
    /// returns. The handle stops it (StopRoutine) before it fires.
    engine::RoutineHandle DelayAction(float delay, std::function<void()> action, bool timeIndependent);

protected:
    /// Every sequence started through Sequence and not yet dead, in order of creation.
    std::vector<engine::Tween> sequences;

private:
    static engine::Routine DelayCoroutine(float delay, std::function<void()> action, bool timeIndependent);
    [[nodiscard]] bool IsRect() const;
    [[nodiscard]] engine::RectTransform& Rect() const;
    [[nodiscard]] engine::Graphic& Visual() const;
    void Forget(engine::Tween sequence);
};

} // namespace Torvane::Core

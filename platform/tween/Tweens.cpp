/*
 * Builds tween definitions and hands them, with the control and settings calls, to the tween
 * engine of the current runtime. The shorthand calls for transforms and floats fill a TweenDef
 * through the local helpers and meet in Tweens::Create, which gives it to the engine. Nothing is
 * stored here: each call looks the engine up again through Engine(), so a runtime with an engine
 * must be current first. Without one, the call logs an error and yields an empty handle, 0, false
 * or the built-in default ease.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Debug.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {

// Returns null after logging, so each caller must test the result. Plain queries such as
// IsTweening and DefaultEase log too.
TweenEngine* Engine() {
    TweenEngine* engine = TweenEngine::Current();
    if (!engine) Debug::LogError("Tweens: the current runtime has no tween engine; nothing was done");
    return engine;
}

// Keeps the target's id rather than its address, so the definition holds no pointer to an object
// that may be destroyed. A null target leaves the field at its default, as the float tweens need.
TweenDef Def(TweenProperty property, const Object* target, Vector4 end, float duration) {
    TweenDef def;
    def.property = property;
    if (target) def.target = target->Id();
    def.end = end;
    def.duration = duration;
    return def;
}

Tween Vector(TweenProperty property, const Object& target, Vector3 end, float duration) {
    return Tweens::Create(Def(property, &target, Vector4(end), duration));
}

// The end value sits in the first component whichever axis is chosen: MoveY to 5 gives the end {5,
// 0, 0, 0} with axis 1. Axes count 0, 1, 2 for x, y, z.
Tween Axis(TweenProperty property, const Object& target, int axis, float end, float duration) {
    TweenDef def = Def(property, &target, {end, 0, 0, 0}, duration);
    def.axis = axis;
    return Tweens::Create(std::move(def));
}

Tween Quat(TweenProperty property, const Object& target, Quaternion end, float duration) {
    // Scales the end to unit length, so callers may pass an unnormalised rotation: (0, 0, 0, 2) is
    // stored as (0, 0, 0, 1).
    const Quaternion q = end.Normalized();
    return Tweens::Create(Def(property, &target, {q.x, q.y, q.z, q.w}, duration));
}

// Keeps the angles as given instead of turning them into a quaternion, which would lose whole
// turns: 720 degrees would become no rotation at all. The mode travels with them in the
// definition.
Tween Euler(TweenProperty property, const Object& target, Vector3 end, float duration, RotateMode mode) {
    TweenDef def = Def(property, &target, Vector4(end), duration);
    def.rotateMode = mode;
    return Tweens::Create(std::move(def));
}

} // namespace

Tween Tweens::Move(Transform& target, Vector3 end, float duration) {
    return Vector(TweenProperty::Position, target, end, duration);
}
Tween Tweens::MoveX(Transform& target, float end, float duration) {
    return Axis(TweenProperty::Position, target, 0, end, duration);
}
Tween Tweens::MoveY(Transform& target, float end, float duration) {
    return Axis(TweenProperty::Position, target, 1, end, duration);
}
Tween Tweens::MoveZ(Transform& target, float end, float duration) {
    return Axis(TweenProperty::Position, target, 2, end, duration);
}
Tween Tweens::MoveLocal(Transform& target, Vector3 end, float duration) {
    return Vector(TweenProperty::LocalPosition, target, end, duration);
}
Tween Tweens::MoveLocalX(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalPosition, target, 0, end, duration);
}
Tween Tweens::MoveLocalY(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalPosition, target, 1, end, duration);
}
Tween Tweens::MoveLocalZ(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalPosition, target, 2, end, duration);
}
Tween Tweens::MoveAnchored(RectTransform& target, Vector2 end, float duration) {
    return Tweens::Create(Def(TweenProperty::AnchoredPosition, &target, Vector4(end), duration));
}
Tween Tweens::MoveAnchoredX(RectTransform& target, float end, float duration) {
    return Axis(TweenProperty::AnchoredPosition, target, 0, end, duration);
}
Tween Tweens::MoveAnchoredY(RectTransform& target, float end, float duration) {
    return Axis(TweenProperty::AnchoredPosition, target, 1, end, duration);
}
Tween Tweens::Rotate(Transform& target, Quaternion end, float duration) {
    return Quat(TweenProperty::Rotation, target, end, duration);
}
Tween Tweens::Rotate(Transform& target, Vector3 endEuler, float duration, RotateMode mode) {
    return Euler(TweenProperty::EulerRotation, target, endEuler, duration, mode);
}
Tween Tweens::RotateLocal(Transform& target, Quaternion end, float duration) {
    return Quat(TweenProperty::LocalRotation, target, end, duration);
}
Tween Tweens::RotateLocal(Transform& target, Vector3 endEuler, float duration, RotateMode mode) {
    return Euler(TweenProperty::LocalEulerRotation, target, endEuler, duration, mode);
}
Tween Tweens::Scale(Transform& target, Vector3 end, float duration) {
    return Vector(TweenProperty::LocalScale, target, end, duration);
}
// Spreads one number over the three axes: 2 gives the end {2, 2, 2}.
Tween Tweens::Scale(Transform& target, float end, float duration) {
    return Vector(TweenProperty::LocalScale, target, {end, end, end}, duration);
}
Tween Tweens::ScaleX(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalScale, target, 0, end, duration);
}
Tween Tweens::ScaleY(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalScale, target, 1, end, duration);
}
Tween Tweens::ScaleZ(Transform& target, float end, float duration) {
    return Axis(TweenProperty::LocalScale, target, 2, end, duration);
}

// Neither function is called here; both are moved into the definition, and hasFrom stays unset
// because the start comes from the getter later. No target is given, so whatever the functions
// capture by reference must stay valid for as long as the tween can run.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    TweenDef def = Def(TweenProperty::Float, nullptr, {end, 0, 0, 0}, duration);
    def.setter = std::move(setter);
    def.getter = std::move(getter);
    return Tweens::Create(std::move(def));
}
// The start is known now, so no getter is needed: from 1 to 0.5 stores from {1, 0, 0, 0} and end
// {0.5, 0, 0, 0}.
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> setter) {
    TweenDef def = Def(TweenProperty::Float, nullptr, {to, 0, 0, 0}, duration);
    def.from = {from, 0, 0, 0};
    // Must be set along with the start value, which cannot signal its own presence since 0 is a
    // valid start.
    def.hasFrom = true;
    def.setter = std::move(setter);
    return Tweens::Create(std::move(def));
}

// Takes the definition by value and moves it on, so the functions inside are not copied on the
// way. With no engine it is dropped here, and its setter never runs.
Tween Tweens::Create(TweenDef def) {
    TweenEngine* engine = Engine();
    return engine ? engine->Create(std::move(def)) : Tween{};
}

Tween Tweens::NewSequence() {
    TweenEngine* engine = Engine();
    return engine ? engine->NewSequence() : Tween{};
}

void Tweens::PauseAll() {
    if (TweenEngine* e = Engine()) e->PauseAll();
}
void Tweens::PlayAll() {
    if (TweenEngine* e = Engine()) e->PlayAll();
}
void Tweens::KillAll(bool complete) {
    if (TweenEngine* e = Engine()) e->KillAll(complete);
}
// A result of 0 can mean that no tween matched or that there is no engine; only the log tells them
// apart. The other calls that return a count share this.
int Tweens::KillTarget(const Object& target, bool complete) {
    TweenEngine* e = Engine();
    return e ? e->KillTarget(target, complete) : 0;
}
// Materials are matched by address through a separate engine call, not through the one for
// objects.
int Tweens::KillTarget(const Material& target, bool complete) {
    TweenEngine* e = Engine();
    return e ? e->KillAssetTarget(&target, complete) : 0;
}
// The list is taken by non-const reference because it gets sorted, so callers must not rely on its
// order afterwards. Without an engine it is left untouched.
int Tweens::KillTargets(std::vector<ObjectId>& targets, bool complete) {
    TweenEngine* e = Engine();
    return e ? e->KillTargets(targets, complete) : 0;
}
int Tweens::Kill(std::string_view id, bool complete) {
    TweenEngine* e = Engine();
    return e ? e->Kill(id, complete) : 0;
}
int Tweens::Pause(std::string_view id) {
    TweenEngine* e = Engine();
    return e ? e->Pause(id) : 0;
}
int Tweens::Play(std::string_view id) {
    TweenEngine* e = Engine();
    return e ? e->Play(id) : 0;
}
bool Tweens::IsTweening(const Object& target) {
    TweenEngine* e = Engine();
    return e && e->IsTweening(target);
}
int Tweens::SleepTarget(const Object& target) {
    TweenEngine* e = Engine();
    return e ? e->SleepTarget(target) : 0;
}
int Tweens::WakeTarget(const Object& target) {
    TweenEngine* e = Engine();
    return e ? e->WakeTarget(target) : 0;
}

// Settings belong to the engine, not to this class: a value set while no engine is current is
// lost, and another runtime's engine does not see it.
void Tweens::SetDefaultEase(Ease ease) {
    if (TweenEngine* e = Engine()) e->Settings().defaultEase = ease;
}
Ease Tweens::DefaultEase() {
    TweenEngine* e = Engine();
    // With no engine, a fresh TweenSettings supplies the answer, so callers still get a usable
    // ease.
    return e ? e->Settings().defaultEase : TweenSettings{}.defaultEase;
}
void Tweens::SetDefaultUpdateType(UpdateType type) {
    if (TweenEngine* e = Engine()) e->Settings().defaultUpdateType = type;
}
void Tweens::SetRecycling(bool on) {
    if (TweenEngine* e = Engine()) e->Settings().recycling = on;
}
void Tweens::SetSafeMode(bool on) {
    if (TweenEngine* e = Engine()) e->Settings().safeMode = on;
}
void Tweens::SetLogLevel(TweenLogLevel level) {
    if (TweenEngine* e = Engine()) e->Settings().logLevel = level;
}
void Tweens::Reserve(int tweens, int sequences) {
    if (TweenEngine* e = Engine()) e->Reserve(tweens, sequences);
}

} // namespace engine

/*
 * Gives components short calls for moving, turning, scaling, fading and delaying, plus a registry
 * of the sequences they start. Position calls ask IsRect first and use the anchored position on a
 * RectTransform, the ordinary position otherwise; rotation and scale go to the transform either
 * way. Colour calls go through Visual. Helpers such as Move return tweens the registry does not
 * know; passing them to Sequence joins them into one registered sequence, which the pause, resume
 * and kill calls can then reach. OnDisable kills whatever is registered.
 */
#include "framework/Base.h"

#include <typeinfo>
#include <utility>

#include "framework/NotImplementedError.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Torvane::Core {
namespace {

// Message of the error thrown by the single-axis z calls on a rect; whole-vector calls do not
// throw but read z as 0 and drop it on writing.
constexpr const char* kNoRectZ = "RectTransfrom does not have anchoredPosition.z";

} // namespace

// Compares the exact dynamic type, so a class derived from RectTransform would count as an
// ordinary transform here.
bool Base::IsRect() const {
    const engine::Transform& transform = GetTransform();
    return typeid(transform) == typeid(engine::RectTransform);
}

// The cast is unchecked: call this only after IsRect has returned true.
engine::RectTransform& Base::Rect() const {
    return static_cast<engine::RectTransform&>(GetTransform());
}

// Finds the component that carries the colour. Image wins over Text, and Text over RichText, when
// an object has more than one; with none of them it throws, and so do the fade and colour calls
// built on it.
engine::Graphic& Base::Visual() const {
    if (auto* image = GetComponent<engine::Image>()) return *image;
    if (auto* text = GetComponent<engine::Text>()) return *text;
    if (auto* rich = GetComponent<engine::RichText>()) return *rich;
    throw NotImplementedError();
}

// ------------------------------------------------------------------ transform

void Base::Unparent() {
    GetTransform().SetParent(nullptr, true);
}

void Base::SetSiblingIndex(int index) {
    // Negative indexes become 0; cast directly, -1 would wrap to the largest std::size_t.
    GetTransform().SetSiblingIndex(index < 0 ? 0u : static_cast<std::size_t>(index));
}

// On a rect, an anchored position of (120, -40) comes back as (120, -40, 0), in the canvas
// layout's terms and not as a world position.
engine::Vector3 Base::GetPosition() const {
    if (IsRect()) return engine::Vector3(Rect().AnchoredPosition(), 0);
    return GetTransform().Position();
}
float Base::GetPositionX() const {
    return IsRect() ? Rect().AnchoredPosition().x : GetTransform().Position().x;
}
float Base::GetPositionY() const {
    return IsRect() ? Rect().AnchoredPosition().y : GetTransform().Position().y;
}
float Base::GetPositionZ() const {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    return GetTransform().Position().z;
}

// A rect has just the anchored position to offer, so the local and the plain getters agree there;
// on other transforms they differ as soon as a parent is moved.
engine::Vector3 Base::GetLocalPosition() const {
    if (IsRect()) return engine::Vector3(Rect().AnchoredPosition(), 0);
    return GetTransform().LocalPosition();
}
float Base::GetLocalPositionX() const {
    return IsRect() ? Rect().AnchoredPosition().x : GetTransform().LocalPosition().x;
}
float Base::GetLocalPositionY() const {
    return IsRect() ? Rect().AnchoredPosition().y : GetTransform().LocalPosition().y;
}
float Base::GetLocalPositionZ() const {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    return GetTransform().LocalPosition().z;
}

engine::Quaternion Base::GetRotation() const {
    return GetTransform().Rotation();
}
engine::Quaternion Base::GetLocalRotation() const {
    return GetTransform().LocalRotation();
}
engine::Vector3 Base::GetEulerRotation() const {
    return GetTransform().EulerAngles();
}
engine::Vector3 Base::GetLocalEulerRotation() const {
    return GetTransform().LocalEulerAngles();
}
// The single-axis getters split the Euler angles the transform reports, in degrees as the
// transform gives them, without normalising the range.
float Base::GetRotationX() const {
    return GetTransform().EulerAngles().x;
}
float Base::GetRotationY() const {
    return GetTransform().EulerAngles().y;
}
float Base::GetRotationZ() const {
    return GetTransform().EulerAngles().z;
}
float Base::GetLocalRotationX() const {
    return GetTransform().LocalEulerAngles().x;
}
float Base::GetLocalRotationY() const {
    return GetTransform().LocalEulerAngles().y;
}
float Base::GetLocalRotationZ() const {
    return GetTransform().LocalEulerAngles().z;
}
// Scale means local scale in all these calls: under a parent scaled by 2, an object with local
// scale 1 still reads 1.
engine::Vector3 Base::GetScale() const {
    return GetTransform().LocalScale();
}
float Base::GetScaleX() const {
    return GetTransform().LocalScale().x;
}
float Base::GetScaleY() const {
    return GetTransform().LocalScale().y;
}
float Base::GetScaleZ() const {
    return GetTransform().LocalScale().z;
}

// On a rect the z part is dropped: (3, 4, 9) stores the anchored position (3, 4).
void Base::SetPosition(engine::Vector3 position) {
    if (IsRect())
        Rect().SetAnchoredPosition(position.ToVector2());
    else
        GetTransform().SetPosition(position);
}
// The transform is written as a whole vector, so the single-axis setters read the current value,
// replace one part and write it back, leaving the other axes as they were.
void Base::SetPositionX(float x) {
    if (IsRect()) {
        engine::Vector2 p = Rect().AnchoredPosition();
        p.x = x;
        Rect().SetAnchoredPosition(p);
        return;
    }
    engine::Vector3 p = GetTransform().Position();
    p.x = x;
    GetTransform().SetPosition(p);
}
void Base::SetPositionY(float y) {
    if (IsRect()) {
        engine::Vector2 p = Rect().AnchoredPosition();
        p.y = y;
        Rect().SetAnchoredPosition(p);
        return;
    }
    engine::Vector3 p = GetTransform().Position();
    p.y = y;
    GetTransform().SetPosition(p);
}
// Throws before touching anything, so a failed call leaves the rect unchanged.
void Base::SetPositionZ(float z) {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    engine::Vector3 p = GetTransform().Position();
    p.z = z;
    GetTransform().SetPosition(p);
}

void Base::SetLocalPosition(engine::Vector3 localPosition) {
    if (IsRect())
        Rect().SetAnchoredPosition(localPosition.ToVector2());
    else
        GetTransform().SetLocalPosition(localPosition);
}
void Base::SetLocalPositionX(float x) {
    if (IsRect()) {
        SetPositionX(x); // the anchored position either way
        return;
    }
    engine::Vector3 p = GetTransform().LocalPosition();
    p.x = x;
    GetTransform().SetLocalPosition(p);
}
void Base::SetLocalPositionY(float y) {
    if (IsRect()) {
        SetPositionY(y);
        return;
    }
    engine::Vector3 p = GetTransform().LocalPosition();
    p.y = y;
    GetTransform().SetLocalPosition(p);
}
void Base::SetLocalPositionZ(float z) {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    engine::Vector3 p = GetTransform().LocalPosition();
    p.z = z;
    GetTransform().SetLocalPosition(p);
}

void Base::SetRotation(engine::Quaternion rotation) {
    GetTransform().SetRotation(rotation);
}
void Base::SetRotation(engine::Vector3 eulerAngles) {
    GetTransform().SetEulerAngles(eulerAngles);
}
void Base::SetLocalRotation(engine::Quaternion rotation) {
    GetTransform().SetLocalRotation(rotation);
}
void Base::SetLocalRotation(engine::Vector3 eulerAngles) {
    GetTransform().SetLocalEulerAngles(eulerAngles);
}
// Takes all three reported angles and writes them back with one replaced. The result therefore
// rests on the Euler triple the transform reports, not on a turn about one axis added to the
// current rotation.
void Base::SetRotationX(float x) {
    engine::Vector3 e = GetTransform().EulerAngles();
    e.x = x;
    GetTransform().SetEulerAngles(e);
}
void Base::SetRotationY(float y) {
    engine::Vector3 e = GetTransform().EulerAngles();
    e.y = y;
    GetTransform().SetEulerAngles(e);
}
void Base::SetRotationZ(float z) {
    engine::Vector3 e = GetTransform().EulerAngles();
    e.z = z;
    GetTransform().SetEulerAngles(e);
}
void Base::SetLocalRotationX(float x) {
    engine::Vector3 e = GetTransform().LocalEulerAngles();
    e.x = x;
    GetTransform().SetLocalEulerAngles(e);
}
void Base::SetLocalRotationY(float y) {
    engine::Vector3 e = GetTransform().LocalEulerAngles();
    e.y = y;
    GetTransform().SetLocalEulerAngles(e);
}
void Base::SetLocalRotationZ(float z) {
    engine::Vector3 e = GetTransform().LocalEulerAngles();
    e.z = z;
    GetTransform().SetLocalEulerAngles(e);
}

void Base::SetScale(engine::Vector3 scale) {
    GetTransform().SetLocalScale(scale);
}
// Uniform scale: 2 sets (2, 2, 2), replacing any difference between the axes.
void Base::SetScale(float scale) {
    GetTransform().SetLocalScale({scale, scale, scale});
}
void Base::SetScale(float x, float y, float z) {
    GetTransform().SetLocalScale({x, y, z});
}
void Base::SetScaleX(float x) {
    engine::Vector3 s = GetTransform().LocalScale();
    s.x = x;
    GetTransform().SetLocalScale(s);
}
void Base::SetScaleY(float y) {
    engine::Vector3 s = GetTransform().LocalScale();
    s.y = y;
    GetTransform().SetLocalScale(s);
}
void Base::SetScaleZ(float z) {
    engine::Vector3 s = GetTransform().LocalScale();
    s.z = z;
    GetTransform().SetLocalScale(s);
}

// ------------------------------------------------------------------ the sequence registry

void Base::OnDisable() {
    KillSequences(false);
}

// Joins the tweens one after another into a new sequence, in the order given, and registers it so
// that it can be paused, resumed or killed through this component.
engine::Tween Base::Sequence(std::span<const engine::Tween> tweens) {
    engine::Tween sequence = engine::Tweens::NewSequence();
    // The dead handle is returned unregistered, so IsAnySequenceRunning does not count it.
    if (sequence.Generation() == 0) return sequence; // no tween engine (logged by Tweens)
    // The layer is read once, here; moving the object to another layer later does not change a
    // sequence already made.
    if (GetGameObject().Layer() == engine::LayerMask::NameToLayer("UI")) sequence.SetRealTime(true);
    for (engine::Tween tween : tweens)
        sequence.Append(tween);
    // The closure holds a weak handle: a kill after this component died does nothing.
    sequence.OnKill([self = engine::Ref<Base>(this), sequence] {
        if (Base* owner = self.Get()) owner->Forget(sequence);
    });
    sequences.push_back(sequence);
    return sequence;
}

// Called from the kill callback. Finding nothing is normal, because KillSequence takes its entry
// out before killing it. The return right after the erase matters: the iterator is no longer
// valid.
void Base::Forget(engine::Tween sequence) {
    for (auto it = sequences.begin(); it != sequences.end(); ++it) {
        if (*it == sequence) {
            sequences.erase(it);
            return;
        }
    }
}

// Ids need not be unique: every registered sequence with this id is paused, and an unknown id does
// nothing.
void Base::PauseSequence(std::string_view id) {
    for (engine::Tween s : sequences)
        if (s.HasId(id)) s.Pause();
}

void Base::PauseSequences() {
    for (engine::Tween s : sequences)
        s.Pause();
}

void Base::ResumeSequence(std::string_view id) {
    for (engine::Tween s : sequences)
        if (s.HasId(id)) s.Play();
}

void Base::ResumeSequences() {
    for (engine::Tween s : sequences)
        s.Play();
}

void Base::KillSequence(std::string_view id, bool complete) {
    // Downwards by index: callbacks run by a kill may remove other entries.
    for (std::size_t i = sequences.size(); i-- > 0;) {
        // The size is checked again on each step because a callback may have shrunk the registry:
        // with three entries, if killing index 2 also empties the rest, index 1 is already out of
        // range.
        if (i >= sequences.size() || !sequences[i].HasId(id)) continue;
        // The handle is copied first, since the erase destroys the element.
        engine::Tween s = sequences[i];
        // Erased before the kill, so callbacks run by it no longer find this entry through
        // ContainsSequence, and Forget has nothing left to remove.
        sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
        s.Kill(complete);
    }
}

// Works in two passes. With [A] registered and complete set, A's completion callback may add B,
// giving [A, B]; Forget then removes A, the first pass ends, and the second kills B without
// completing it.
void Base::KillSequences(bool complete) {
    for (std::size_t i = sequences.size(); i-- > 0;) {
        if (i >= sequences.size()) continue;
        engine::Tween s = sequences[i];
        s.Kill(complete); // its kill callback takes it out of the registry
    }
    // A completion callback may have started new sequences meanwhile; emptying the registry
    // would leave them running out of reach (a loop for ever would never stop), so they die
    // too, without completing.
    std::vector<engine::Tween> left;
    // Moving the entries to a local list lets the loop below run undisturbed: the kill callbacks
    // call Forget, which searches the member and not this list.
    left.swap(sequences);
    for (engine::Tween s : left)
        s.Kill(false);
    // Empty, as before, but on the old buffer: the next sequence takes no new memory.
    left.clear();
    sequences.swap(left);
}

bool Base::ContainsSequence(std::string_view id) const {
    for (engine::Tween s : sequences)
        if (s.HasId(id)) return true;
    return false;
}

// Counts registered sequences, paused ones included, since pausing does not take an entry out.
bool Base::IsAnySequenceRunning() const {
    return !sequences.empty();
}

// A building block for Sequence, for instance between two moves. On its own it is not registered,
// so KillSequences cannot reach it.
engine::Tween Base::Delay(float delay) {
    return engine::Tweens::NewSequence().AppendInterval(delay);
}

// An empty sequence that holds just the callback. Passed last to Sequence, it runs the callback
// once the tweens before it are done; like Delay, it is not registered by itself.
engine::Tween Base::OnFinish(engine::TweenCallback tweenCallback) {
    return engine::Tweens::NewSequence().PrependCallback(std::move(tweenCallback));
}

// ------------------------------------------------------------------ tween helpers

engine::Tween Base::Move(engine::Vector3 endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchored(Rect(), endValue.ToVector2(), duration);
    return engine::Tweens::Move(GetTransform(), endValue, duration);
}
// The rect check happens when the tween is made, not while it runs.
engine::Tween Base::MoveX(float endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchoredX(Rect(), endValue, duration);
    return engine::Tweens::MoveX(GetTransform(), endValue, duration);
}
engine::Tween Base::MoveY(float endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchoredY(Rect(), endValue, duration);
    return engine::Tweens::MoveY(GetTransform(), endValue, duration);
}
engine::Tween Base::MoveZ(float endValue, float duration) {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    return engine::Tweens::MoveZ(GetTransform(), endValue, duration);
}
// On a rect this gives the same tween as Move, because both work on the anchored position.
engine::Tween Base::MoveLocal(engine::Vector3 endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchored(Rect(), endValue.ToVector2(), duration);
    return engine::Tweens::MoveLocal(GetTransform(), endValue, duration);
}
engine::Tween Base::MoveLocalX(float endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchoredX(Rect(), endValue, duration);
    return engine::Tweens::MoveLocalX(GetTransform(), endValue, duration);
}
engine::Tween Base::MoveLocalY(float endValue, float duration) {
    if (IsRect()) return engine::Tweens::MoveAnchoredY(Rect(), endValue, duration);
    return engine::Tweens::MoveLocalY(GetTransform(), endValue, duration);
}
engine::Tween Base::MoveLocalZ(float endValue, float duration) {
    if (IsRect()) throw NotImplementedError(kNoRectZ);
    return engine::Tweens::MoveLocalZ(GetTransform(), endValue, duration);
}

engine::Tween Base::Rotate(engine::Quaternion endValue, float duration) {
    return engine::Tweens::Rotate(GetTransform(), endValue, duration);
}
engine::Tween Base::Rotate(engine::Vector3 endValue, float duration) {
    return engine::Tweens::Rotate(GetTransform(), endValue, duration, engine::RotateMode::Fast);
}
// The other two angles are read when this is called, not when the tween starts. From (0, 0, 0),
// Sequence with RotateX to 90 and then RotateY to 45 aims first at (90, 0, 0) and then at (0, 45,
// 0), so the second tween turns x back.
engine::Tween Base::RotateX(float endValue, float duration) {
    return Rotate(engine::Vector3(endValue, GetRotationY(), GetRotationZ()), duration);
}
engine::Tween Base::RotateY(float endValue, float duration) {
    return Rotate(engine::Vector3(GetRotationX(), endValue, GetRotationZ()), duration);
}
engine::Tween Base::RotateZ(float endValue, float duration) {
    return Rotate(engine::Vector3(GetRotationX(), GetRotationY(), endValue), duration);
}
engine::Tween Base::RotateLocal(engine::Quaternion endValue, float duration) {
    return engine::Tweens::RotateLocal(GetTransform(), endValue, duration);
}
engine::Tween Base::RotateLocal(engine::Vector3 endValue, float duration) {
    return engine::Tweens::RotateLocal(GetTransform(), endValue, duration, engine::RotateMode::Fast);
}
// Fixes the other two local angles at call time, as RotateX does with the world ones.
engine::Tween Base::RotateLocalX(float endValue, float duration) {
    return RotateLocal(engine::Vector3(endValue, GetLocalRotationY(), GetLocalRotationZ()), duration);
}
engine::Tween Base::RotateLocalY(float endValue, float duration) {
    return RotateLocal(engine::Vector3(GetLocalRotationX(), endValue, GetLocalRotationZ()), duration);
}
engine::Tween Base::RotateLocalZ(float endValue, float duration) {
    return RotateLocal(engine::Vector3(GetLocalRotationX(), GetLocalRotationY(), endValue), duration);
}

engine::Tween Base::Scale(engine::Vector3 endValue, float duration) {
    return engine::Tweens::Scale(GetTransform(), endValue, duration);
}
engine::Tween Base::Scale(float endValue, float duration) {
    return Scale(engine::Vector3(endValue, endValue, endValue), duration);
}
engine::Tween Base::ScaleX(float endValue, float duration) {
    return engine::Tweens::ScaleX(GetTransform(), endValue, duration);
}
engine::Tween Base::ScaleY(float endValue, float duration) {
    return engine::Tweens::ScaleY(GetTransform(), endValue, duration);
}
engine::Tween Base::ScaleZ(float endValue, float duration) {
    return engine::Tweens::ScaleZ(GetTransform(), endValue, duration);
}

// Visual is resolved at the call, so an object without an image or text throws here and not later,
// during the tween.
engine::Tween Base::Fade(float endValue, float duration) {
    return engine::Tweens::Fade(Visual(), endValue, duration);
}
engine::Tween Base::Color(engine::Color endValue, float duration) {
    return engine::Tweens::Color(Visual(), endValue, duration);
}

// ------------------------------------------------------------------ the visual's colour

float Base::GetFade() const {
    return Visual().GetColor().a;
}

// Replaces the alpha alone; red, green and blue are written back as read.
void Base::SetFade(float fade) {
    engine::Graphic& visual = Visual();
    engine::Color c = visual.GetColor();
    c.a = fade;
    visual.SetColor(c);
}

engine::Color Base::GetColor() const {
    return Visual().GetColor();
}

void Base::SetColor(engine::Color color) {
    Visual().SetColor(color);
}

// ------------------------------------------------------------------ activation and delays

void Base::Activate() {
    GetGameObject().SetActive(true);
}

void Base::Deactivate() {
    GetGameObject().SetActive(false);
}

// Returns the routine's handle. The delay is a routine and not a tween, so the sequence registry
// does not know it and KillSequences leaves it waiting.
engine::RoutineHandle Base::DelayAction(float delay, std::function<void()> action, bool timeIndependent) {
    return StartRoutine(DelayCoroutine(delay, std::move(action), timeIndependent));
}

// The parameters are taken by value because the coroutine outlives the call that made it; a
// reference to the caller's action could dangle after the first wait.
engine::Routine Base::DelayCoroutine(float delay, std::function<void()> action, bool timeIndependent) {
    float remaining = delay;
    // The first subtraction is this frame's: a delay of 0 fires next frame, a negative one now.
    while (remaining >= 0) {
        // The frame's time is taken off before the wait, so the action comes one frame after the
        // remainder drops below 0. A delay of 0.05 with steps of 0.02 leaves 0.03, 0.01 and -0.01,
        // and fires on the third frame after the start. Scaled time stands still at time scale 0,
        // which timeIndependent avoids.
        remaining -= timeIndependent ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // An empty action is allowed; the routine then simply ends.
    if (action) action();
}

} // namespace Torvane::Core

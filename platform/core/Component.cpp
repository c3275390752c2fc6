/*
 * Forwards a component's questions about its owner to the game object, and its routines and timed
 * calls to the current Runtime's Scheduler, passing itself so that each is tied to this component.
 * SetEnabled holds the main logic: it stores the flag, then decides whether the Runtime must act
 * on the change.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled || !IsAlive()) return;
    _enabled = enabled;
    // A transform only stores the flag; no callback follows from here.
    if (this == &_gameObject->GetTransform()) return;
    GameObject& go = *_gameObject;
    // The flag is already stored, but no callback runs from here while the object is inactive,
    // still under construction or before Awake.
    if (!go.ActiveInHierarchy() || go._construction != 0 || !_awoken) return;
    Runtime& rt = Runtime::Current();
    // _enableCalled keeps the callbacks paired: enabling acts only when no OnEnable is
    // outstanding, disabling only when one is.
    if (enabled && !_enableCalled)
        rt.EnableComponent(*this);
    else if (!enabled && _enableCalled)
        rt.DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    // IsAlive is tested first, so a destroyed component never consults its owner.
    return IsAlive() && _enabled && _gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Runtime::Current().GetScheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Runtime::Current().GetScheduler().Stop(*this, handle);
}

void Component::StopAllRoutines() {
    Runtime::Current().GetScheduler().StopAll(*this);
}

void Component::Invoke(std::string name, float delaySeconds, std::function<void()> fn) {
    Runtime::Current().GetScheduler().Schedule(*this, std::move(name), delaySeconds, 0, std::move(fn));
}

// A zero or negative repeat becomes 0, the value Invoke passes, so a repeat of -1 gives a single
// call.
void Component::InvokeRepeating(std::string name, float delaySeconds, float repeatSeconds,
                                std::function<void()> fn) {
    Runtime::Current().GetScheduler().Schedule(*this, std::move(name), delaySeconds,
                                               repeatSeconds > 0 ? repeatSeconds : 0, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) {
    Runtime::Current().GetScheduler().Cancel(*this, name);
}

void Component::CancelInvoke() {
    Runtime::Current().GetScheduler().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
    return Runtime::Current().GetScheduler().IsScheduled(*this, name);
}

} // namespace engine

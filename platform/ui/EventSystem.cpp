/*
 * Turns the input system's pointer events into down, drag, up and click calls on components. A
 * press raycasts the UI and picks a handler object for each kind of event by walking up from the
 * hit object. Those choices are held until the release, so later events go to them wherever the
 * pointer is.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace engine {
namespace {

template <class Handler>
bool Handles(GameObject& go) {
    bool found = false;
    go.ForEachComponent([&](Component& c) {
        // Disabled components do not count, so the search in FindHandler passes over them to the
        // parents.
        if (!found && dynamic_cast<Handler*>(&c) && c.IsActiveAndEnabled()) found = true;
    });
    return found;
}

// The first object from `go` up to the root that handles `Handler` events.
template <class Handler>
GameObject* FindHandler(GameObject* go) {
    for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent())
        if (Handles<Handler>(t->GetGameObject())) return &t->GetGameObject();
    return nullptr;
}

template <class Handler, class Call>
void Send(const Ref<GameObject>& target, Call&& call) {
    GameObject* go = target.Get();
    // The target was chosen at press time and may have gone or been deactivated since, so it is
    // checked again at each send.
    if (!go || !go->ActiveInHierarchy()) return;
    go->ForEachComponent([&](Component& c) {
        if (auto* h = dynamic_cast<Handler*>(&c); h && c.IsActiveAndEnabled())
            Runtime::Guard([&] { call(*h); });
    });
}

GameObject* HitObject(Vector2 position) {
    UiSystem* ui = UiSystem::Find();
    Graphic* g = ui ? ui->Raycast(position) : nullptr;
    return g ? &g->GetGameObject() : nullptr;
}

} // namespace

EventSystem::EventSystem(Runtime& runtime)
    : _runtime(runtime) {
    _runtime.SetService<EventSystem>(this);
    _runtime.AddSubsystem(*this, 100);
}

EventSystem::~EventSystem() {
    _runtime.RemoveSubsystem(*this);
    // Clears the service only if it is still this object, so that one registered later stays in
    // place.
    if (_runtime.GetService<EventSystem>() == this) _runtime.SetService<EventSystem>(nullptr);
}

EventSystem* EventSystem::Find() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetService<EventSystem>() : nullptr;
}

void EventSystem::OnInput() {
    const InputSystem* input = _runtime.GetService<InputSystem>();
    if (!input) return;
    for (const PointerEvent& e : input->PointerEvents())
        Process(e);
}

bool EventSystem::IsPointerOverGameObject() const {
    // Raycasts anew at the last event's position, so the answer follows changes in the UI even
    // when the pointer rests.
    return HitObject(_last) != nullptr;
}

void EventSystem::Process(const PointerEvent& event) {
    // Must be taken before _last is overwritten, or it would be zero.
    const Vector2 delta = event.position - _last;
    _last = event.position;
    _data.position = event.position;
    switch (event.phase) {
    case PointerPhase::Down: {
        if (_pressed) return; // a second press without a release
        GameObject* hit = HitObject(event.position);
        _pressed = true;
        _data.delta = Vector2::Zero();
        _data.pressPosition = event.position;
        _data.pointerCurrentRaycast = hit;
        _data.dragging = false;
        _down = FindHandler<IPointerDownHandler>(hit);
        _up = FindHandler<IPointerUpHandler>(hit);
        _click = FindHandler<IPointerClickHandler>(hit);
        _drag = FindHandler<IDragHandler>(hit);
        // The first handler found wins, in the order down, click, up, drag.
        _data.pointerPress = _down ? _down : _click ? _click : _up ? _up : _drag;
        Send<IPointerDownHandler>(_down, [&](IPointerDownHandler& h) { h.OnPointerDown(_data); });
        return;
    }
    case PointerPhase::Move: {
        if (!_pressed || !_drag || delta == Vector2::Zero()) return;
        // The distance counts from the press and only until dragging starts. With a threshold of
        // 10, two moves of 6 in one direction send a single OnDrag, at distance 12, whose delta is
        // 6 and not 12.
        if (!_data.dragging && Vector2::Distance(event.position, _data.pressPosition) < dragThreshold) return;
        _data.dragging = true;
        _data.delta = delta;
        Send<IDragHandler>(_drag, [&](IDragHandler& h) { h.OnDrag(_data); });
        return;
    }
    case PointerPhase::Up: {
        if (!_pressed) return;
        _pressed = false;
        _data.delta = delta;
        GameObject* hit = HitObject(event.position);
        _data.pointerCurrentRaycast = hit;
        Send<IPointerUpHandler>(_up, [&](IPointerUpHandler& h) { h.OnPointerUp(_data); });
        // A click needs press and release to resolve to the same handler object, so releasing over
        // another child of it still counts. _data.dragging is reset only afterwards, so the
        // handler can still read it.
        if (_click && FindHandler<IPointerClickHandler>(hit) == _click.Get())
            Send<IPointerClickHandler>(_click, [&](IPointerClickHandler& h) { h.OnPointerClick(_data); });
        _down.Reset();
        _up.Reset();
        _click.Reset();
        _drag.Reset();
        _data.pointerPress.Reset();
        _data.dragging = false;
        return;
    }
    }
}

} // namespace engine

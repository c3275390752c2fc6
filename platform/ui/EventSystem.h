// EventSystem: routes the frame's pointer events (InputSystem::PointerEvents, in order) to UI
// objects, in the input phase right after the input system.
//
//  - A press goes to the topmost hit-target graphic under the pointer (UiSystem::Raycast; a
//    graphic with its hit-target flag off is passed through). From that graphic's object up
//    to the root, the first object with an enabled component implementing a handler interface
//    handles that kind of event: every such component on it is called, in component order.
//  - The release goes to the object that handled the press, wherever the pointer is; a click
//    follows when the release lands where the same click handler would be found.
//  - While pressed, each movement sends a drag (with the movement since the previous pointer
//    event) to the pressed drag handler, inside or outside its rectangle.
// Objects destroyed or deactivated during a press receive nothing further.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

class EventSystem final : public Subsystem {
public:
    /// Registers itself with `runtime` (input phase, order 100: after the input system).
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// The current runtime's event system, or nullptr.
    [[nodiscard]] static EventSystem* Find();

    void OnInput() override;
    /// Routes one pointer event now (OnInput does this for each of the frame's events).
    void Process(const PointerEvent& event);

    /// The object holding the current press, or nullptr.
    [[nodiscard]] GameObject* PressedObject() const { return _data.pointerPress.Get(); }
    /// Whether a hit target lies under the pointer's last position.
    [[nodiscard]] bool IsPointerOverGameObject() const;

    /// Distance in pixels a press must move before drags are sent (0: every movement).
    float dragThreshold = 0.0f;

private:
    Runtime& _runtime;
    PointerEventData _data;
    bool _pressed = false;
    Vector2 _last;
    Ref<GameObject> _down, _up, _click, _drag;
};

} // namespace engine

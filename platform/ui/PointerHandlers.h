// Pointer handler interfaces: a component implements the ones it needs and the event system
// calls them on the object the pointer pressed (see EventSystem.h). PointerEventData carries
// the pointer's state for one event; positions are screen pixels, origin bottom left.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace engine {

struct PointerEventData {
    Vector2 position;                      ///< where the pointer is now
    Vector2 delta;                         ///< movement since the previous pointer event
    Vector2 pressPosition;                 ///< where the current press began
    Ref<GameObject> pointerPress;          ///< the object that took the press, if any
    Ref<GameObject> pointerCurrentRaycast; ///< the hit target's object under the pointer now
    bool dragging = false;                 ///< drag events are being sent for this press
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

} // namespace engine

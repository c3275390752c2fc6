// OnScreenJoystick: a UI rectangle that works as a stick. A press inside it and the drags that
// follow set the engine::Joystick value to the pointer's offset from the rectangle's centre,
// in radii (clamped to the unit circle); the release puts it back to zero. Its object needs a
// hit-target graphic (an Image) so that presses reach it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/input/Joystick.h"
#include "platform/ui/PointerHandlers.h"

namespace engine {

class OnScreenJoystick : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IDragHandler {
public:
    /// The value it drives; a Joystick on its own object (added when missing) by default.
    Ref<Joystick> joystick;
    /// Optional knob, moved with the stick inside the rectangle.
    Ref<RectTransform> handle;
    /// Knob travel, in radii of the rectangle.
    float handleRange = 1.0f;
    /// Offsets shorter than this (in radii) read as zero.
    float deadZone = 0.0f;

    void Awake() override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

private:
    void Apply(Vector2 screenPosition);
};

} // namespace engine

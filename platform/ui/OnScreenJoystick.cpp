/*
 * Turns presses and drags into a stick value through Apply, which measures the pointer against the
 * rectangle's bounds in the target space; release resets both value and knob. Awake settles which
 * Joystick is driven, keeping one already assigned.
 */
#include "platform/ui/OnScreenJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void OnScreenJoystick::Awake() {
    if (joystick) return;
    Joystick* own = GetComponent<Joystick>();
    joystick = own ? own : &GetGameObject().AddComponent<Joystick>();
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& eventData) {
    Apply(eventData.position);
}
void OnScreenJoystick::OnDrag(const PointerEventData& eventData) {
    Apply(eventData.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEventData& /*eventData*/) {
    if (joystick) joystick->Release();
    if (handle) handle->SetAnchoredPosition(Vector2::Zero());
}

void OnScreenJoystick::Apply(Vector2 screenPosition) {
    UiSystem* ui = UiSystem::Find();
    UiNode node;
    if (!ui || !ui->Locate(GetGameObject(), node)) return;
    const Rect bounds = node.TargetBounds();
    if (bounds.width <= 0 || bounds.height <= 0) return;
    const Vector2 centre = bounds.Center();
    // Each axis is divided by its own half size: 50 pixels right of the centre of a 200 pixel wide
    // rectangle gives x = 0.5.
    Vector2 v((screenPosition.x - centre.x) / (bounds.width * 0.5f),
              (screenPosition.y - centre.y) / (bounds.height * 0.5f));
    const float m = v.Magnitude();
    if (m > 1.0f) v = v / m;
    // Here m is still the length before clamping.
    if (m < deadZone) v = Vector2::Zero();
    if (joystick) joystick->SetValue(v);
    // The knob moves in the node's own units, not screen pixels, hence node.rect instead of
    // bounds.
    if (handle)
        handle->SetAnchoredPosition(Vector2(v.x * node.rect.width * 0.5f, v.y * node.rect.height * 0.5f) *
                                    handleRange);
}

} // namespace engine

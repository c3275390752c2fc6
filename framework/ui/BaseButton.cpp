/*
 * Runs a button's click callbacks and supplies the show animations and image access that the
 * button variants build on. Presses and releases here only stop running sequences, and the
 * variants override both to add their feedback.
 */
#include "framework/ui/BaseButton.h"

#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"

namespace Torvane::UI {

void BaseButton::Awake() {
    image = GetComponent<engine::Image>();
}

void BaseButton::OnPointerClick(const engine::PointerEventData&) {
    // By index: a callback may add to the list (the added ones run too) or hide this button.
    for (std::size_t i = 0; i < onClick.size(); ++i) {
        // The copy keeps the callable alive while it runs, since a callback that adds to onClick
        // may reallocate the vector.
        const std::function<void()> callback = onClick[i];
        if (callback) callback();
    }
}

void BaseButton::OnPointerDown(const engine::PointerEventData&) {
    KillSequences(false);
}

void BaseButton::OnPointerUp(const engine::PointerEventData&) {
    KillSequences(false);
}

void BaseButton::AnimateFadeShow(float time) {
    KillSequences(false);
    // The start value is set after the running sequences stop and before the new tween begins.
    SetFade(0);
    Sequence({Fade(1, time).SetEase(engine::Ease::InSine)});
}

void BaseButton::AnimateScaleShow(float time) {
    KillSequences(false);
    SetScale(0.0f);
    Sequence({Scale(1.0f, time).SetEase(engine::Ease::OutBack)});
}

bool BaseButton::IsRaycaseTarget() const {
    const engine::Image* target = image.Get();
    return target && target->raycastTarget;
}

void BaseButton::SetRaycastTarget(bool raycaseTarget) {
    if (engine::Image* target = image.Get()) target->raycastTarget = raycaseTarget;
}

} // namespace Torvane::UI

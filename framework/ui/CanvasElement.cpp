/*
 * A show or hide that goes ahead cancels the pending finishing step, then runs its start hook. The
 * finish hook follows at once or from a delayed routine, whose handle is kept so that the next
 * call can cancel it. Destruction only unsubscribes.
 */
#include "framework/ui/CanvasElement.h"

#include "platform/core/GameObject.h"

namespace Torvane::UI {

void CanvasElement::StopCoroutines() {
    if (showCoroutine) {
        StopRoutine(showCoroutine);
        showCoroutine = {};
    }
    if (hideCoroutine) {
        StopRoutine(hideCoroutine);
        hideCoroutine = {};
    }
}

void CanvasElement::Show() {
    // A hide still waiting to finish would otherwise deactivate the element after this show.
    StopCoroutines();
    Activate();
    OnStartShowing();
    showCoroutine = DelayAction(
        showTime, [this] { OnFinishShowing(); }, true);
}

void CanvasElement::InstantShow() {
    StopCoroutines();
    Activate();
    OnStartShowing();
    OnFinishShowing();
}

void CanvasElement::Hide() {
    if (!GetGameObject().ActiveSelf()) return;
    // A delay of none would still leave the element up for a frame, over the screen that follows.
    if (hideTime <= 0) {
        InstantHide();
        return;
    }
    StopCoroutines();
    OnStartHiding();
    hideCoroutine = DelayAction(
        hideTime,
        [this] {
            // The hook runs before deactivation, so it still finds the object active.
            OnFinishHiding();
            Deactivate();
        },
        true);
}

void CanvasElement::InstantHide() {
    if (!GetGameObject().ActiveSelf()) return;
    StopCoroutines();
    OnStartHiding();
    OnFinishHiding();
    Deactivate();
}

void CanvasElement::OnDestroy() {
    Unsubscribe();
}

} // namespace Torvane::UI

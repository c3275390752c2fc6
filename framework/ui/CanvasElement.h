// CanvasElement: a screen or panel that shows and hides with timed hooks.
//
// Show activates the element and runs OnStartShowing at once, OnFinishShowing after showTime
// seconds; Hide runs OnStartHiding at once, then after hideTime seconds OnFinishHiding and
// deactivates the element. Both delays count real time, so screens keep their pace in slow
// motion. A new Show or Hide cancels whatever finishing step is still pending.
//
// Notes:
//  - Subscribe / Unsubscribe are where a screen adds and removes its hub handlers; the
//    CanvasManager above the element calls them once each.
//  - An override of OnDestroy must call CanvasElement::OnDestroy() (it unhooks the element).
#pragma once

#include "framework/Base.h"
#include "platform/core/Routine.h"

namespace Torvane::UI {

class CanvasElement : public Core::Base {
public:
    float showTime = 0; ///< seconds from the start of showing to OnFinishShowing
    float hideTime = 0; ///< seconds from the start of hiding to OnFinishHiding and deactivation

    void Show();
    void InstantShow();
    /// Nothing when the element's own object is inactive.
    void Hide();
    void InstantHide();

    virtual void Subscribe() {}
    virtual void Unsubscribe() {}

    /// Unsubscribes: objects are torn down children first, so the manager above this element
    /// would only reach it once it is gone. A second removal of a handler is harmless.
    void OnDestroy() override;

protected:
    CanvasElement() = default;

    virtual void OnStartShowing() {}
    virtual void OnFinishShowing() {}
    virtual void OnStartHiding() {}
    virtual void OnFinishHiding() {}

private:
    void StopCoroutines();

    engine::RoutineHandle showCoroutine;
    engine::RoutineHandle hideCoroutine;
};

} // namespace Torvane::UI

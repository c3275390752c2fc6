// BaseButton: a press target on the UI. The UI event system sends it the press, release and
// click of a pointer that lands on its object's hit-target graphic; a click runs the callbacks
// of onClick in order, presses and releases give feedback (in the variants BaseButtonColor,
// BaseButtonImage and BaseButtonScale).
//
// Notes:
//  - image is the UI image on the button's own object, fetched when the button is created; a
//    button whose image is not a hit target receives nothing.
//  - Callbacks are bound by the scene; bind them through Refs, as they outlive nothing.
#pragma once

#include <functional>
#include <vector>

#include "framework/Base.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"

namespace Torvane::UI {

class BaseButton : public Core::Base,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IPointerClickHandler {
public:
    /// Run in order on every click.
    std::vector<std::function<void()>> onClick;

    void Awake() override;
    /// Runs onClick; the event is not read.
    void OnPointerClick(const engine::PointerEventData& eventData) override;
    /// Press feedback: here only the running sequences stop.
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    /// Fades the visual in from 0 over `time` seconds (InSine).
    virtual void AnimateFadeShow(float time);
    /// Grows from 0 to unit scale over `time` seconds (OutBack).
    virtual void AnimateScaleShow(float time);

    /// Whether the image receives pointer hits (false without an image).
    [[nodiscard]] bool IsRaycaseTarget() const;
    void SetRaycastTarget(bool raycaseTarget);

protected:
    BaseButton() = default;

    engine::Ref<engine::Image> image;
};

} // namespace Torvane::UI

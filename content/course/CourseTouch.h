// CourseTouch: the course with one thumb. The touch surface under every screen: a press
// starts a run or moves on after one (as the runner's touch pad does); during a run a drag
// steers (the character's controller follows the finger across from the press on), a swipe up
// jumps (each further stroke up jumps again, in the air too), a double
// tap dashes and a long press carries or drops. The buttons do the same for those who prefer
// them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerHandlers.h"

namespace content::course {

/// Gesture limits, in fractions of the screen's height and in seconds.
inline constexpr float SwipeUpShare = 0.06f; ///< a stroke up this long jumps
inline constexpr float TapSlopShare = 0.02f; ///< a press moving less is a tap or a hold
inline constexpr float TapSeconds = 0.25f;
inline constexpr float DoubleTapSeconds = 0.35f;
inline constexpr float LongPressSeconds = 0.5f;

class CourseTouch : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IDragHandler {
public:
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void Update() override;

private:
    bool _down = false;
    bool _moved = false; ///< past the tap slop: a drag, no tap or hold
    bool _held = false;  ///< the long press already acted
    engine::Vector2 _pressAt;
    float _strokeFromY = 0; ///< where the current stroke up began
    double _pressTime = 0;
    double _lastTap = -1e9;
};

} // namespace content::course

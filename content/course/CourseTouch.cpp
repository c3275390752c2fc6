/*
 * Turns one pointer's press, drag and release into jump, dash and carry calls on the character's
 * input. A press resets the flags; moving too far or holding too long then rules out a tap. Press
 * and release events are sent even when no run is going on, but the gestures need one.
 */
#include "content/course/CourseTouch.h"

#include <algorithm>
#include <cmath>

#include "content/course/CourseBuilder.h"
#include "framework/Events.h"
#include "game/flow/GameManager.h"
#include "kit/input/MobilePlayerInput.h"
#include "platform/core/Time.h"

using Torvane::Events;

namespace content::course {
namespace {

float ScreenHeight() {
    // At least 1, so the distance limits never become zero.
    return static_cast<float>(std::max(engine::Screen::Height(), 1));
}

// The character's touch input while a run goes on; null otherwise.
Gulfway::MobilePlayerInput* RunningInput() {
    const CourseBuilder* builder = CourseBuilder::Instance();
    return builder && GameManager::IsRunning() ? builder->Input() : nullptr;
}

} // namespace

void CourseTouch::OnPointerDown(const engine::PointerEventData& eventData) {
    Events::PointerDown.Call();
    _down = true;
    _moved = false;
    _held = false;
    _pressAt = eventData.position;
    _strokeFromY = eventData.position.y;
    _pressTime = engine::Time::GameTime();
}

void CourseTouch::OnDrag(const engine::PointerEventData& eventData) {
    const float h = ScreenHeight();
    const engine::Vector2 offset = eventData.position - _pressAt;
    if (offset.Magnitude() > TapSlopShare * h) _moved = true;
    // A stroke ends where the finger turns back down; the next one starts there.
    _strokeFromY = std::min(_strokeFromY, eventData.position.y);
    Gulfway::MobilePlayerInput* input = RunningInput();
    // On a screen 1000 high the stroke must exceed 60. The latest move must also go up more than
    // sideways, so steering across doesn't jump.
    if (eventData.position.y - _strokeFromY > SwipeUpShare * h &&
        eventData.delta.y > std::fabs(eventData.delta.x)) {
        _strokeFromY = eventData.position.y + SwipeUpShare * h; // the same stroke jumps once
        if (input) input->MakeJump();
    }
}

void CourseTouch::OnPointerUp(const engine::PointerEventData&) {
    Events::PointerUp.Call();
    const double now = engine::Time::GameTime();
    // A press released after 0.3 s is too long for a tap and too short for a hold, so it does
    // nothing.
    const bool tap = _down && !_moved && !_held && now - _pressTime < TapSeconds;
    _down = false;
    Gulfway::MobilePlayerInput* input = RunningInput();
    if (!tap || !input) return;
    // Measured from release to release: taps ending at 1.0 s and 1.3 s make a dash.
    if (now - _lastTap < DoubleTapSeconds) {
        input->MakeDash();
        _lastTap = -1e9; // a third tap starts a new pair
    } else {
        _lastTap = now;
    }
}

void CourseTouch::Update() {
    Gulfway::MobilePlayerInput* input = RunningInput();
    if (!_down || _moved || _held || engine::Time::GameTime() - _pressTime < LongPressSeconds || !input)
        return;
    // Set before acting, so one press carries or drops once and its release isn't a tap.
    _held = true;
    input->DropOrCarryOnButton();
}

} // namespace content::course

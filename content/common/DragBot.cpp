#include "content/common/DragBot.h"

#include "game/common/Names.h"
#include "game/level/Touchpad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace content {

void DragBot::Press(engine::Vector2 at) {
    _pointer = at;
    _input.QueuePointerDown(at);
    _pressed = true;
}

void DragBot::Release() {
    _input.QueuePointerUp(_pointer);
    _pressed = false;
}

void DragBot::BeforeFrame(int) {
    const GamePhase phase = GameManager::Phase();
    if (!_seenPhase || phase != _lastPhase) {
        _seenPhase = true;
        _lastPhase = phase;
        _phaseSince = 0;
        _stall = StallWatch();
        if (phase != GamePhase::Running && _pressed) Release();
        if (phase == GamePhase::Running) _nextDrag = NextDragGap();
    }
    ++_phaseSince;
    const engine::Vector2 at(static_cast<float>(engine::Screen::Width()) / 2,
                             static_cast<float>(engine::Screen::Height()) * _pressHeight);
    if (phase != GamePhase::Running) {
        // A tap starts or continues; another one when the screen has not moved on for a while.
        const int delay = phase == GamePhase::Ready ? startDelay : continueDelay;
        if (_phaseSince == delay || (_phaseSince > delay && _stall.Stalled(static_cast<double>(phase)))) {
            Press(at);
            Release();
        }
        return;
    }
    if (_policy == BotPolicy::None) return;
    if (!_pressed) Press(at); // the finger stays down while it steers
    if (_phaseSince % 3 != 0) return;
    if (_policy == BotPolicy::Bot) {
        Steer();
    } else if (_phaseSince >= _nextDrag) {
        DragBy((_random() & 1u) ? 3.0f : -3.0f); // a lane either way
        _nextDrag = _phaseSince + NextDragGap();
    }
}

int DragBot::NextDragGap() {
    // Between a quarter of a second and two seconds: about as often as a person changes lane.
    return 15 + static_cast<int>(_random() % 106u);
}

void DragBot::DragBy(float dx) {
    float sensitivity = 20.0f;
    if (engine::GameObject* pad = _touchpad.Get())
        if (auto* touchpad = pad->GetComponent<Gulfway::Touchpad>()) sensitivity = touchpad->sensitivity;
    const float dt = engine::Time::DeltaTime() > 0 ? engine::Time::DeltaTime() : 1.0f / 60;
    float pixels = dx / (125.0f * dt) / (sensitivity * 0.0061f);
    // Two equal drags in a row read as no drag: keep consecutive values apart.
    _jitter = !_jitter;
    pixels *= _jitter ? 1.0f : 0.999f;
    _pointer.x += pixels;
    _input.QueuePointerMove(_pointer);
}

} // namespace content

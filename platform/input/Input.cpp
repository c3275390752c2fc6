/*
 * Turns raw key and pointer events, queued between frames, into per-frame input state. The Queue
 * methods only append to one list. OnInput replays that list in order, updating held state, this
 * frame's edges and the pointer events, and then advances the two smoothed axes from the keys left
 * held. The static Input functions at the end read the result through whichever InputSystem the
 * current runtime has registered.
 */
#include "platform/input/Input.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"

namespace engine {
namespace {
constexpr float kSensitivity = 3.0f; // units per second towards the pressed direction
constexpr float kGravity = 3.0f;     // units per second back to rest

// Moves value one frame towards raw, or back to 0 when raw is 0. On a reversal it restarts from 0:
// value 0.5, raw -1 and dt 0.1 give -0.3, not 0.2.
float Smooth(float value, float raw, float dt) {
    if (raw != 0.0f) {
        if (value != 0.0f && Mathf::Sign(value) != Mathf::Sign(raw)) value = 0.0f; // snap
        return Mathf::MoveTowards(value, raw, kSensitivity * dt);
    }
    return Mathf::MoveTowards(value, 0.0f, kGravity * dt);
}
} // namespace

InputSystem::InputSystem(Runtime& runtime)
    : _runtime(runtime) {
    _runtime.SetService<InputSystem>(this);
    _runtime.AddSubsystem(*this, 0);
    _pointerPosition =
        Vector2(static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2);
}

InputSystem::~InputSystem() {
    _runtime.RemoveSubsystem(*this);
    // The service slot is cleared only while it still points here, so another InputSystem
    // registered since then keeps its place.
    if (_runtime.GetService<InputSystem>() == this) _runtime.SetService<InputSystem>(nullptr);
}

void InputSystem::QueueKey(KeyCode key, bool down) {
    // None is dropped here, so its slot in the key arrays is never set.
    if (key == KeyCode::None) return;
    _queue.push_back({down ? Queued::Kind::KeyDown : Queued::Kind::KeyUp, key, {}});
}

void InputSystem::QueueKeyTap(KeyCode key) {
    QueueKey(key, true);
    QueueKey(key, false);
}

void InputSystem::QueuePointerDown(Vector2 position) {
    _queue.push_back({Queued::Kind::Pointer, KeyCode::None, {PointerPhase::Down, position}});
}
void InputSystem::QueuePointerMove(Vector2 position) {
    _queue.push_back({Queued::Kind::Pointer, KeyCode::None, {PointerPhase::Move, position}});
}
void InputSystem::QueuePointerUp(Vector2 position) {
    _queue.push_back({Queued::Kind::Pointer, KeyCode::None, {PointerPhase::Up, position}});
}

void InputSystem::OnInput() {
    // Edges last one frame and are reset before the replay; the held flags carry over.
    _down.fill(false);
    _up.fill(false);
    _anyDown = false;
    _pointerDown = _pointerUp = false;
    _frameEvents.clear();
    // The listener runs inside this loop, so it must not queue events from its callbacks: growing
    // the vector would invalidate the iteration.
    for (const Queued& q : _queue) {
        if (_listener) {
            if (q.kind == Queued::Kind::Pointer)
                _listener->OnPointerEvent(q.pointer);
            else
                _listener->OnKeyEvent(q.key, q.kind == Queued::Kind::KeyDown);
        }
        switch (q.kind) {
        case Queued::Kind::KeyDown:
            // A repeated KeyDown for a held key gives no new edge. A tap within one frame ends
            // with both edges set but the key not held, so it does not move the axes.
            if (!_held[Index(q.key)]) {
                _held[Index(q.key)] = true;
                _down[Index(q.key)] = true;
                _anyDown = true;
            }
            break;
        case Queued::Kind::KeyUp:
            if (_held[Index(q.key)]) {
                _held[Index(q.key)] = false;
                _up[Index(q.key)] = true;
            }
            break;
        case Queued::Kind::Pointer:
            // The position is taken before the phase checks, so even a press or release that is
            // dropped below moves the pointer.
            _pointerPosition = q.pointer.position;
            if (q.pointer.phase == PointerPhase::Down) {
                if (_pointerHeld) break; // a second press without a release is noise
                _pointerHeld = _pointerDown = true;
            } else if (q.pointer.phase == PointerPhase::Up) {
                // A release without a press leaves the switch before the push_back, so readers of
                // the frame's events see presses and releases strictly alternate.
                if (!_pointerHeld) break;
                _pointerHeld = false;
                _pointerUp = true;
            }
            _frameEvents.push_back(q.pointer);
            break;
        }
    }
    _queue.clear();
    const float dt = _runtime.Clock().unscaledDeltaTime;
    // Runs after the replay, so keys pressed or released this frame already count.
    _horizontal = Smooth(_horizontal, RawHorizontal(), dt);
    _vertical = Smooth(_vertical, RawVertical(), dt);
}

float InputSystem::RawHorizontal() const {
    const bool right = Key(KeyCode::RightArrow) || Key(KeyCode::D);
    const bool left = Key(KeyCode::LeftArrow) || Key(KeyCode::A);
    // Opposite keys held together cancel to 0, which Smooth treats as a release.
    return static_cast<float>(right) - static_cast<float>(left);
}

float InputSystem::RawVertical() const {
    const bool up = Key(KeyCode::UpArrow) || Key(KeyCode::W);
    const bool down = Key(KeyCode::DownArrow) || Key(KeyCode::S);
    return static_cast<float>(up) - static_cast<float>(down);
}

float InputSystem::Axis(std::string_view name) const {
    if (name == "Horizontal") return _horizontal;
    if (name == "Vertical") return _vertical;
    return 0.0f;
}

float InputSystem::AxisRaw(std::string_view name) const {
    if (name == "Horizontal") return RawHorizontal();
    if (name == "Vertical") return RawVertical();
    return 0.0f;
}

const InputSystem* Input::System() {
    // Looked up on every call rather than cached, so reads follow a change of runtime or service.
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->GetService<InputSystem>() : nullptr;
}

bool Input::GetKey(KeyCode key) {
    return System() && System()->Key(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return System() && System()->KeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return System() && System()->KeyUp(key);
}
bool Input::AnyKeyDown() {
    return System() && System()->AnyKeyDown();
}
bool Input::GetMouseButton(int button) {
    return button == 0 && System() && System()->Pointer();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && System() && System()->PointerWentDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && System() && System()->PointerWentUp();
}
Vector2 Input::MousePosition() {
    return System() ? System()->PointerPosition() : Vector2::Zero();
}
float Input::GetAxis(std::string_view name) {
    return System() ? System()->Axis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    return System() ? System()->AxisRaw(name) : 0.0f;
}

} // namespace engine

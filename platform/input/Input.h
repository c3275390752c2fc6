// Input: keys, the primary pointer and the named axes, as they stand in the current frame.
//
// Drivers (windowed, headless scripts) and tests queue raw events on the InputSystem between
// frames; the input phase of the next frame applies them in order, so "went down this frame"
// and "went up this frame" hold for exactly that frame (both, for a tap inside one frame).
// The UI event system reads the frame's pointer events in order from the same place.
// Axes "Horizontal" (arrows, A/D) and "Vertical" (arrows, W/S) move towards the pressed
// direction at 3 units per second, fall back at 3 per second, and snap through zero when the
// direction reverses. Positions are screen pixels with the origin at the bottom left.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/Vector2.h"
#include "platform/input/KeyCode.h"

namespace engine {

enum class PointerPhase : std::uint8_t { Down, Move, Up };

/// One primary-pointer event of this frame.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    Vector2 position;
};

/// Sees every raw event as the input phase applies it (a recorder of the session's input).
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnKeyEvent(KeyCode key, bool down) = 0;
    virtual void OnPointerEvent(const PointerEvent& event) = 0;
};

class InputSystem final : public Subsystem {
public:
    /// Registers itself with `runtime` (as its input service, first in the input phase).
    explicit InputSystem(Runtime& runtime);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // ---- feeding, between frames ----
    void QueueKey(KeyCode key, bool down);
    /// A key going down and up again (both seen in the next frame).
    void QueueKeyTap(KeyCode key);
    void QueuePointerDown(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueuePointerUp(Vector2 position);
    /// Every event of every source passes here, so one listener hears all of them (not owned;
    /// null to stop).
    void SetListener(InputListener* listener) { _listener = listener; }

    // ---- state of the current frame ----
    [[nodiscard]] bool Key(KeyCode key) const { return _held[Index(key)]; }
    [[nodiscard]] bool KeyDown(KeyCode key) const { return _down[Index(key)]; }
    [[nodiscard]] bool KeyUp(KeyCode key) const { return _up[Index(key)]; }
    [[nodiscard]] bool AnyKeyDown() const { return _anyDown; }
    [[nodiscard]] bool Pointer() const { return _pointerHeld; }
    [[nodiscard]] bool PointerWentDown() const { return _pointerDown; }
    [[nodiscard]] bool PointerWentUp() const { return _pointerUp; }
    [[nodiscard]] Vector2 PointerPosition() const { return _pointerPosition; }
    /// This frame's pointer events, in the order they happened.
    [[nodiscard]] const std::vector<PointerEvent>& PointerEvents() const { return _frameEvents; }
    /// Smoothed axis value in -1..1 ("Horizontal", "Vertical"; 0 for other names).
    [[nodiscard]] float Axis(std::string_view name) const;
    /// -1, 0 or 1 from the keys held.
    [[nodiscard]] float AxisRaw(std::string_view name) const;

    void OnInput() override;

private:
    struct Queued {
        enum class Kind : std::uint8_t { KeyDown, KeyUp, Pointer } kind;
        KeyCode key = KeyCode::None;
        PointerEvent pointer;
    };
    static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
    float RawHorizontal() const;
    float RawVertical() const;

    Runtime& _runtime;
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    std::array<bool, kKeys> _held{};
    std::array<bool, kKeys> _down{};
    std::array<bool, kKeys> _up{};
    bool _anyDown = false;
    bool _pointerHeld = false, _pointerDown = false, _pointerUp = false;
    Vector2 _pointerPosition;
    float _horizontal = 0, _vertical = 0;
    std::vector<Queued> _queue;
    std::vector<PointerEvent> _frameEvents;
    InputListener* _listener = nullptr;
};

/// Static reads of the current runtime's input (all false / zero when it has none).
class Input {
public:
    [[nodiscard]] static bool GetKey(KeyCode key);
    [[nodiscard]] static bool GetKeyDown(KeyCode key);
    [[nodiscard]] static bool GetKeyUp(KeyCode key);
    [[nodiscard]] static bool AnyKeyDown();
    /// Button 0 is the primary pointer (left mouse button or the first finger).
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static Vector2 MousePosition();
    [[nodiscard]] static float GetAxis(std::string_view name);
    [[nodiscard]] static float GetAxisRaw(std::string_view name);

private:
    static const InputSystem* System();
};

} // namespace engine

// KeyCode: the keyboard keys the game and its tools know, with their names ("R", "Escape",
// "LeftArrow", "Space", "Alpha1", ...) for scripts and bindings.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The key named `name` (case-insensitive for letters), or KeyCode::None.
[[nodiscard]] KeyCode KeyFromName(std::string_view name);
[[nodiscard]] std::string_view KeyName(KeyCode key);

} // namespace engine

// WindowFit: where a window of a wanted size goes on a display: inside the display's usable
// area (the desktop less its panels), scaled down as a whole when it does not fit (a portrait
// game stays a portrait column), centred in that area.
#pragma once

#include <algorithm>

namespace engine {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// `width` x `height` placed in `usable`; a margin of a twentieth of the area is kept clear.
[[nodiscard]] constexpr WindowRect FitWindow(int width, int height, WindowRect usable) {
    if (usable.width <= 0 || usable.height <= 0 || width <= 0 || height <= 0)
        return {usable.x, usable.y, std::max(1, width), std::max(1, height)};
    const double room = 0.95;
    const double scale = std::min({1.0, room * usable.width / width, room * usable.height / height});
    const int w = std::max(1, static_cast<int>(width * scale));
    const int h = std::max(1, static_cast<int>(height * scale));
    return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

} // namespace engine

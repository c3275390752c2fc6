/*
 * Draws a smoothed frame time and rate in the upper right corner.
 */
#include "game/screens/FPSDisplay.h"

#include <cstdio>

#include "platform/core/Time.h"

namespace Gulfway {

void FPSDisplay::Update() {
    // Moves a tenth of the way to the newest frame time: from 10 ms, a 20 ms frame gives 11.
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnGUI() {
    const int w = engine::Screen::Width();
    const int h = engine::Screen::Height();
    engine::GuiStyle style;
    style.alignment = engine::TextAnchor::UpperRight;
    // Scales with screen height in whole pixels: 1080 gives size 28.
    style.fontSize = h * 2 / 75;
    style.textColor = engine::Color(0, 0, 0.5f, 1);
    // A stack buffer: this runs every frame.
    char text[64];
    // A smoothed 0.02 s prints "20.0 ms (50 fps)".
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                  1.0 / static_cast<double>(deltaTime));
    const int labelHeight = h * 2 / 100; // whole pixels
    engine::Gui::Label(engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(labelHeight)), text,
                       style);
}

} // namespace Gulfway

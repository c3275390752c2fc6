// PageArt: what the web page needs from the game's own art, made at build time: the app icons
// (the logo on the runner's sky, plain at 192 and 512 pixels, a maskable 512 with the logo in
// the middle 60% so any mask shape keeps it whole, the 180-pixel apple-touch icon and a 32-pixel
// page icon), and the install manifest with the sky's colours as the theme and background.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/Result.h"

namespace stackrun::pageart {

struct Icon {
    const char* file;
    int size;
    bool maskable;
};

/// The icons Write makes, largest last.
[[nodiscard]] const std::vector<Icon>& Icons();

/// "#rrggbb" of the sky's horizon (the page's background) and zenith (the theme).
[[nodiscard]] std::string BackgroundColour();
[[nodiscard]] std::string ThemeColour();

/// Writes every icon and "manifest.webmanifest" into `folder` (made when missing).
[[nodiscard]] engine::Status Write(const std::filesystem::path& folder);

} // namespace stackrun::pageart

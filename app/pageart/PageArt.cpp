/*
 * Paints the web page's icons and writes them to a folder together with a web app manifest. Write
 * goes through the list from Icons, has Paint blend the cube stack over the sky gradient for each
 * entry, and encodes the result as PNG. Manifest reads the same list, so the names it gives match
 * the files written. The page colours come from the same sky as the icons' gradient, turned into
 * text by Hex.
 */
#include "app/pageart/PageArt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

#include "content/common/CameraRig.h"
#include "content/common/ScreenArt.h"
#include "platform/core/Color.h"
#include "platform/core/Texture.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/PngEncoder.h"

namespace stackrun::pageart {
namespace {

std::string Hex(const engine::Color& c) {
    // Clamping keeps each channel to two hex digits, so the text fills the 8 characters exactly
    // with its # and terminator. For example 0.5 becomes 127.5, rounds to 128 and prints as 80.
    const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// The logo over the sky's gradient (horizon at the bottom), opaque everywhere: launchers
// show an icon's transparent parts in colours of their own.
engine::Texture Paint(const Icon& icon) {
    const content::SkyColours sky = content::RunnerSky();
    const int size = icon.size;
    // A maskable icon's safe zone is the middle circle of 80%; the stack's corners stay inside.
    const int logoSize = static_cast<int>(std::lround(size * (icon.maskable ? 0.6 : 0.8)));
    const engine::TexturePtr logo = content::art::CubeStackOfSize(logoSize);
    // Size 192 gives a logo of 154 and a margin of 19; size 512 maskable gives 307 and 102, the
    // odd pixel going to the far side.
    const int at = (size - logoSize) / 2;
    std::vector<engine::Color32> pixels;
    pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) { // bottom row first, as textures hold them
        // Sampled at the pixel's centre: with size 32, t runs from about 0.016 to 0.984.
        const float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
        const engine::Color back = sky.horizon + (sky.zenith - sky.horizon) * t;
        for (int x = 0; x < size; ++x) {
            engine::Color c = back;
            const int lx = x - at, ly = y - at;
            if (lx >= 0 && ly >= 0 && lx < logoSize && ly < logoSize) {
                const engine::Color32 p = logo->GetPixel(lx, ly);
                const float a = static_cast<float>(p.a) / 255;
                // Alpha 0 leaves the sky as it is, alpha 255 replaces it.
                c = back * (1 - a) + engine::Color(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f, 1) * a;
            }
            c.a = 1;
            pixels.push_back(c.ToColor32());
        }
    }
    engine::Texture texture;
    texture.SetPixels32(size, size, std::move(pixels));
    return texture;
}

std::string Manifest() {
    nlohmann::json icons = nlohmann::json::array();
    for (const Icon& icon : Icons()) {
        if (icon.size < 192) continue; // the page's own icons, not the launcher's
        std::string sizes = std::to_string(icon.size);
        // The right side is built before the append, so 192 becomes 192x192.
        sizes += "x" + sizes;
        icons.push_back({{"src", icon.file},
                         {"sizes", sizes},
                         {"type", "image/png"},
                         {"purpose", icon.maskable ? "maskable" : "any"}});
    }
    // Braces holding only key and value pairs become an object; the two plain strings of
    // display_override become an array.
    const nlohmann::json manifest = {
        {"name", "Stack Run"},
        {"short_name", "Stack Run"},
        {"description", "Run, stack cubes, dodge walls."},
        {"id", "./"},
        {"start_url", "./"},
        {"scope", "./"},
        {"display", "fullscreen"},
        {"display_override", {"fullscreen", "standalone"}},
        {"orientation", "portrait"},
        {"background_color", BackgroundColour()},
        {"theme_color", ThemeColour()},
        {"icons", icons},
    };
    return manifest.dump(2) + "\n";
}

} // namespace

// Built on the first call and kept for the whole run, so the reference stays valid.
const std::vector<Icon>& Icons() {
    static const std::vector<Icon> icons = {
        {"icon-32.png", 32, false},   {"apple-touch-icon.png", 180, false},
        {"icon-192.png", 192, false}, {"icon-maskable-512.png", 512, true},
        {"icon-512.png", 512, false},
    };
    return icons;
}

std::string BackgroundColour() {
    return Hex(content::RunnerSky().horizon);
}

std::string ThemeColour() {
    return Hex(content::RunnerSky().zenith);
}

// Stops at the first failure and returns it; icons already written stay. The manifest comes last,
// so it is not written when an icon fails.
engine::Status Write(const std::filesystem::path& folder) {
    if (engine::Status made = engine::DataFiles::EnsureFolder(folder); !made) return made;
    for (const Icon& icon : Icons())
        if (engine::Status written = engine::PngEncoder::WriteFile(Paint(icon), folder / icon.file); !written)
            return written;
    // Kept in a local because the span below only points at its bytes.
    const std::string manifest = Manifest();
    return engine::DataFiles::WriteFileAtomic(
        folder / "manifest.webmanifest",
        std::span(reinterpret_cast<const std::uint8_t*>(manifest.data()), manifest.size()));
}

} // namespace stackrun::pageart

/*
 * Holds an image as one pixel array, filled at construction or by a painter on first access. Pixel
 * reads and single-pixel writes inside the image run a pending painter first, while replacing the
 * whole image drops it. Both kinds of write raise the version.
 */
#include "platform/core/Texture.h"

#include <cassert>
#include <exception>
#include <string>
#include <utility>

#include "platform/core/Debug.h"

namespace engine {

// A negative side becomes 0 before the multiplication, so -4 x 8 gives an empty array and not a
// huge count from the unsigned cast.
Texture::Texture(int width, int height, Color32 fill)
    : _width(width > 0 ? width : 0)
    , _height(height > 0 ? height : 0)
    , _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill) {}

Texture::Texture(int width, int height, PixelPainter paint)
    : _width(width > 0 ? width : 0)
    , _height(height > 0 ? height : 0)
    , _paint(std::move(paint)) {
    if (!_paint)
        _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height),
                       Color32(0, 0, 0, 0));
}

void Texture::Paint() const {
    // Cleared before the call, so a painter that reads this texture cannot recurse.
    const PixelPainter paint = std::move(_paint);
    _paint = nullptr;
    const std::size_t count = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    try {
        _pixels = paint();
        // Only the exact count leaves here. A wrong count or an exception goes on to the
        // transparent fill at the end, which restores the width * height elements that pixel
        // indexing relies on.
        if (_pixels.size() == count) return;
        Debug::LogError("texture \"" + name + "\": painted " + std::to_string(_pixels.size()) +
                        " pixels, expected " + std::to_string(count));
    } catch (const std::exception& error) {
        Debug::LogError("texture \"" + name + "\": painting failed: " + error.what());
    } catch (...) {
        Debug::LogError("texture \"" + name + "\": painting failed");
    }
    _pixels.assign(count, Color32(0, 0, 0, 0));
}

void Texture::SetPixels32(int width, int height, std::vector<Color32> pixels) {
    assert(width >= 0 && height >= 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    // A painter left pending would overwrite the new pixels on the next read.
    _paint = nullptr;
    ++_version;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color32(0, 0, 0, 0);
    if (_paint) Paint();
    return _pixels[static_cast<std::size_t>(x) +
                   static_cast<std::size_t>(y) * static_cast<std::size_t>(_width)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    // Painting has to come before the write, or a later first read would replace the array and
    // lose this pixel.
    if (_paint) Paint();
    _pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width)] =
        color;
    ++_version;
}

} // namespace engine

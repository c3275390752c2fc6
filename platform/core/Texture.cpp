#include "platform/core/Texture.h"

#include <cassert>

namespace engine {

Texture::Texture(int width, int height, Color32 fill)
    : _width(width > 0 ? width : 0)
    , _height(height > 0 ? height : 0)
    , _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill) {}

void Texture::SetPixels32(int width, int height, std::vector<Color32> pixels) {
    assert(width >= 0 && height >= 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    _width = width;
    _height = height;
    _pixels = std::move(pixels);
    ++_version;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color32(0, 0, 0, 0);
    return _pixels[static_cast<std::size_t>(x) +
                   static_cast<std::size_t>(y) * static_cast<std::size_t>(_width)];
}

void Texture::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width)] =
        color;
    ++_version;
}

} // namespace engine

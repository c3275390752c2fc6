// Texture: an image in memory, pixels as byte colours in row order from the bottom row up
// (pixel (x, y) is element x + y * width), as level images are read. The renderer uploads it
// when its version changes. A procedural picture may be made on its first read instead of at
// construction, so art that nothing draws (a headless run) costs nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

namespace engine {

enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp };

/// Makes the pixels of a lazily painted texture: width * height of them, bottom row first.
using PixelPainter = std::function<std::vector<Color32>()>;

class Texture final : public Asset {
public:
    Texture() = default;
    /// A width x height texture filled with `fill`.
    Texture(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    /// A width x height texture whose pixels `paint` makes on their first read (GetPixels32,
    /// GetPixel, SetPixel: a draw, a screenshot, a test); it runs at most once and holds no
    /// pixel memory until then. A painter that throws or returns the wrong count is logged and
    /// leaves the texture transparent, as no painter does.
    Texture(int width, int height, PixelPainter paint);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// Bottom row first; element x + y * Width().
    [[nodiscard]] const std::vector<Color32>& GetPixels32() const {
        if (_paint) Paint();
        return _pixels;
    }
    /// Replaces size and pixels (pixels.size() must be width * height).
    void SetPixels32(int width, int height, std::vector<Color32> pixels);
    [[nodiscard]] Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    /// Bumped by every change, so the renderer knows when to upload again (not by the first
    /// paint of a lazy texture: its pixels are the same whenever they are made).
    [[nodiscard]] std::uint32_t Version() const { return _version; }
    /// False while a lazy texture's pixels are still to be made.
    [[nodiscard]] bool IsPainted() const { return !_paint; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

private:
    void Paint() const;

    int _width = 0;
    int _height = 0;
    // Made on first read by a const accessor, hence mutable.
    mutable std::vector<Color32> _pixels;
    mutable PixelPainter _paint;
    std::uint32_t _version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine

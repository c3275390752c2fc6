// Texture: an image in memory, pixels as byte colours in row order from the bottom row up
// (pixel (x, y) is element x + y * width), as level images are read. The renderer uploads it
// when its version changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Color.h"

namespace engine {

enum class FilterMode : std::uint8_t { Point, Bilinear };
enum class WrapMode : std::uint8_t { Repeat, Clamp };

class Texture final : public Asset {
public:
    Texture() = default;
    /// A width x height texture filled with `fill`.
    Texture(int width, int height, Color32 fill = Color32(255, 255, 255, 255));

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// Bottom row first; element x + y * Width().
    [[nodiscard]] const std::vector<Color32>& GetPixels32() const { return _pixels; }
    /// Replaces size and pixels (pixels.size() must be width * height).
    void SetPixels32(int width, int height, std::vector<Color32> pixels);
    [[nodiscard]] Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    /// Bumped by every change, so the renderer knows when to upload again.
    [[nodiscard]] std::uint32_t Version() const { return _version; }

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

private:
    int _width = 0;
    int _height = 0;
    std::vector<Color32> _pixels;
    std::uint32_t _version = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine

// Image: a UI rectangle filled with a colour, optionally a sprite (a texture), optionally only
// partly filled (a progress bar: the filled part grows from the fill origin).
#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType : std::uint8_t { Simple, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    TexturePtr sprite; ///< nullptr: a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// 0 = from the left (or bottom), 1 = from the right (or top).
    int fillOrigin = 0;
    /// Keeps the sprite's aspect inside the rectangle.
    bool preserveAspect = false;

    [[nodiscard]] float FillAmount() const { return _fillAmount; }
    /// Kept within 0..1.
    void SetFillAmount(float amount) { _fillAmount = Mathf::Clamp01(amount); }

private:
    float _fillAmount = 1.0f;
};

} // namespace engine

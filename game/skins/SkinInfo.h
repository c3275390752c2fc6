// SkinInfo: one skin of the catalogue. Ball and hole skins share one number space, so every
// skin of both lists needs its own index.
#pragma once

#include "platform/render/Texture.h"

namespace Gulfway {

struct SkinInfo {
    int index = 0;
    int price = 0;                  ///< coins
    engine::TexturePtr storeIcon;   ///< shown on the store button
    engine::TexturePtr skinTexture; ///< put on the material when the skin is selected
};

} // namespace Gulfway

// The two materials the skins dress: the ball skin textures the runner's tower cubes, the
// hole skin the road blocks. Made once per process, white so the skin's texture shows in its
// own colours, and starting with the default skins' textures; the scene's templates use them
// and the SkinChanger writes the selected skin's texture into them.
#pragma once

#include "platform/render/Material.h"

namespace content {

struct SkinMaterials {
    engine::MaterialPtr ball; ///< the tower cubes
    engine::MaterialPtr hole; ///< the road blocks
};

[[nodiscard]] const SkinMaterials& GetSkinMaterials();

} // namespace content

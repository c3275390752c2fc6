/*
 * Builds two lit materials on the first call and keeps them in a function-local static, so later
 * calls return the same pair.
 */
#include "content/runner/SkinMaterials.h"

namespace content::runner {

const SkinMaterials& GetSkinMaterials() {
    static const SkinMaterials materials{
        std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color(0.98f, 0.78f, 0.25f, 1)),
        std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color(0.35f, 0.38f, 0.48f, 1)),
    };
    return materials;
}

} // namespace content::runner

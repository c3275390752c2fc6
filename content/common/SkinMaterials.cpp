/*
 * Makes the two skin materials once, on the first call, and gives each the texture of its default
 * skin, looked up in the catalogue.
 */
#include "content/common/SkinMaterials.h"

#include "content/common/SkinCatalogue.h"

namespace content {
namespace {

engine::MaterialPtr Make(const char* name, const engine::TexturePtr& texture) {
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, engine::Color::White());
    material->name = name;
    material->SetMainTexture(texture);
    return material;
}

} // namespace

const SkinMaterials& GetSkinMaterials() {
    static const SkinMaterials materials = [] {
        const auto& skins = *GetSkinsSettings();
        // Searches by skin index, not by position, since road skins start at 5. If no entry
        // matches, the material gets a null texture.
        const auto texture = [](const std::vector<Gulfway::SkinInfo>& list, int index) {
            for (const auto& skin : list)
                if (skin.index == index) return skin.skinTexture;
            return engine::TexturePtr{};
        };
        return SkinMaterials{Make("BallSkin", texture(skins.ballSkins, skins.defalutBallSkinIndex)),
                             Make("HoleSkin", texture(skins.holeSkins, skins.defaultHoleSkinIndex))};
    }();
    return materials;
}

} // namespace content

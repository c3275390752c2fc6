// SkinChanger: puts the selected skins' textures on the ball and hole materials and follows
// later selections. When destroyed it puts back the textures the materials had before.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace Gulfway {

class SkinChanger : public engine::Component {
public:
    engine::MaterialPtr ballMaterial; ///< set in the scene
    engine::MaterialPtr holeMaterial; ///< set in the scene

    SkinChanger();
    /// Remembers the materials' textures and subscribes to the selections.
    void Awake() override;
    /// Applies the current ball and hole skins.
    void Start() override;
    void OnDestroy() override;

    void OnBallSkinSelected(int index);
    void OnHoleSkinSelected(int index);

private:
    void SetTexture(const engine::MaterialPtr& material, engine::TexturePtr texture) const;

    engine::TexturePtr startBallTexture;
    engine::TexturePtr startHoleTexture;
    int TextureID;
};

} // namespace Gulfway

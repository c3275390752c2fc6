/*
 * Keeps two materials in step with the selected skins. Awake saves the original textures and
 * subscribes, Start applies the current selection, later events change it, and OnDestroy undoes
 * both steps of Awake. The textures must be saved before the first skin is applied, or the
 * originals would be lost.
 */
#include "game/skins/SkinChanger.h"

#include "framework/Events.h"
#include "game/skins/SkinManager.h"
#include "platform/core/Debug.h"

using Torvane::Events;

namespace Gulfway {

SkinChanger::SkinChanger()
    : TextureID(engine::Material::PropertyToID("_MainTex")) {}

void SkinChanger::Awake() {
    if (!ballMaterial || !holeMaterial)
        engine::Debug::LogError("SkinChanger on \"" + Name() + "\" is missing its " +
                                (ballMaterial ? "hole" : "ball") +
                                " material; that kind of skin is not shown");
    if (ballMaterial) startBallTexture = ballMaterial->GetTexture(TextureID);
    if (holeMaterial) startHoleTexture = holeMaterial->GetTexture(TextureID);
    Events::BallSkinSelected += {this, &SkinChanger::OnBallSkinSelected};
    Events::HoleSkinSelected += {this, &SkinChanger::OnHoleSkinSelected};
}

void SkinChanger::Start() {
    // SkinManager's Awake must have run by now, as asking for a skin without a catalogue throws.
    OnBallSkinSelected(SkinManager::GetBallCurrentSkin().index);
    OnHoleSkinSelected(SkinManager::GetHoleCurrentSkin().index);
}

void SkinChanger::OnBallSkinSelected(int index) {
    SetTexture(ballMaterial, SkinManager::GetBallSkin(index).skinTexture);
}

void SkinChanger::OnHoleSkinSelected(int index) {
    SetTexture(holeMaterial, SkinManager::GetHoleSkin(index).skinTexture);
}

void SkinChanger::OnDestroy() {
    // Unsubscribing comes first, so no later selection can reach a destroyed component or
    // overwrite the restored textures.
    Events::BallSkinSelected -= {this, &SkinChanger::OnBallSkinSelected};
    Events::HoleSkinSelected -= {this, &SkinChanger::OnHoleSkinSelected};
    SetTexture(ballMaterial, startBallTexture);
    SetTexture(holeMaterial, startHoleTexture);
}

void SkinChanger::SetTexture(const engine::MaterialPtr& material, engine::TexturePtr texture) const {
    if (material) material->SetTexture(TextureID, std::move(texture));
}

} // namespace Gulfway

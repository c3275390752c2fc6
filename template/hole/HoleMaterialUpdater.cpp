/*
 * Writes the transform's position and the radius into each material, from LateUpdate every frame
 * and from Update only outside play mode.
 */
#include "template/hole/HoleMaterialUpdater.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Gulfway {

void HoleMaterialUpdater::UpdateMaterials() {
    const engine::Vector3 p = GetTransform().Position();
    for (const auto& material : materials) {
        // Empty slots are allowed and do not stop the rest.
        if (!material) continue;
        material->SetVector(HolePositionID, engine::Vector4(p.x, p.y, p.z, 0));
        material->SetFloat(HoleRadiusID, radius);
    }
}

void HoleMaterialUpdater::Update() {
    if (!engine::Application::IsPlaying()) UpdateMaterials();
}

void HoleMaterialUpdater::LateUpdate() {
    UpdateMaterials();
}

} // namespace Gulfway

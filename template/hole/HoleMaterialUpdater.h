// HoleMaterialUpdater: tells the ground and hole shaders where the hole is ("_HolePosition",
// world units) and how wide it is ("_HoleRadius", the configured radius: it does not follow
// the hole's scale). Runs after every update each frame.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Gulfway {

class HoleMaterialUpdater : public engine::Component {
public:
    float radius = 1.5f; ///< world units
    std::vector<engine::MaterialPtr> materials;
    const int HolePositionID = engine::Material::PropertyToID("_HolePosition");
    const int HoleRadiusID = engine::Material::PropertyToID("_HoleRadius");

    /// Position (x, y, z, 0) and radius to every material, in order.
    void UpdateMaterials();

    /// The editing preview: outside play mode the materials follow every frame as well.
    void Update() override;
    void LateUpdate() override;
};

} // namespace Gulfway

// HoleLook: the meshes and materials the hole scene is drawn with. One look is made per
// registration and shared by the scene and every template (pooled obstacles and road pieces
// outlive scene loads and keep drawing with it).
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace content::hole {

/// Edge of a cube obstacle, world units (small enough that a few fit the hole at once).
inline constexpr float CubeSize = 0.55f;
/// Edge of a crate (a loose child obstacle), world units.
inline constexpr float CrateSize = 0.8f;
/// The road runs under the hole's steering range (x -3 .. 6) with a rim on each side.
inline constexpr float RoadCentreX = 1.5f;
inline constexpr float RoadWidth = 12.0f;

struct HoleLook {
    engine::MeshPtr cube, crate, coin, box, cylinder, ring;
    std::vector<engine::MaterialPtr> cubeColours; ///< one pooled cube template per colour
    engine::MaterialPtr black, gold, crate_, road, roadStripe, grass, holeInside, holeRim, finishLight,
        finishDark, post, sparkle;
    /// Every material whose shader cuts the hole (the road and the grass beside it).
    [[nodiscard]] std::vector<engine::MaterialPtr> GroundMaterials() const {
        return {road, roadStripe, grass};
    }
};

/// A new look.
[[nodiscard]] std::shared_ptr<const HoleLook> MakeLook();

} // namespace content::hole

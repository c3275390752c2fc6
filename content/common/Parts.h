// Parts: small builders the scenes' templates share: a shaped and coloured part, a
// world-space label, particle bursts, and the shared meshes and materials of the scene's
// look. Everything here builds under a parent given by the caller (a template recipe or the
// scene builder); nothing is kept between calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Text.h"

namespace content {

/// The meshes and materials the runner's scene is drawn with (one set per scene build, so
/// every copy of a template shares them and draws in the same batch).
struct SceneLook {
    engine::MeshPtr box, sphere, cylinder, capsule, ring;
    engine::MaterialPtr tower; ///< the ball skin: tower cubes and cubes to collect
    engine::MaterialPtr road;  ///< the hole skin: road blocks
    engine::MaterialPtr ground, coin, wall, separator, separatorStripe, water, blank, white, dark;
    engine::MaterialPtr enemy, enemyAccent, gun, projectile, trail, stickMan, skin;
    engine::MaterialPtr ringGlow, particle, confetti, gold;
    std::vector<engine::MaterialPtr> finishMaterials; ///< four, by multiplier number modulo 4
    std::vector<engine::Color> finishColors;          ///< four centre-cube colours, same index
};

/// A new look (its materials are fresh, except the two skin materials).
[[nodiscard]] SceneLook MakeSceneLook();

/// A child of `parent` drawing `mesh` in `material`, placed locally.
engine::GameObject& Part(engine::Transform& parent, std::string_view name, const engine::MeshPtr& mesh,
                         const engine::MaterialPtr& material, engine::Vector3 position, engine::Vector3 scale,
                         engine::Vector3 euler = engine::Vector3::Zero());

/// A world-space canvas under `parent` with one centred label; `size` is the label's box in
/// world units (1 world unit is 100 canvas units). Returns the label.
engine::Text& WorldLabel(engine::Transform& parent, std::string_view name, engine::Vector3 position,
                         engine::Vector2 size, std::string text, float fontSize, engine::Color color);

/// A particle burst on `go` drawn with `material` (tinting it later makes the object its own copy).
engine::ParticleSystem& Burst(engine::GameObject& go, const engine::MaterialPtr& material, int count,
                              float speed, float size, float lifetime);

/// A flat ring (an annulus in the xz plane) of outer radius 1.
[[nodiscard]] engine::MeshPtr MakeRingMesh(float innerRadius, int segments);

} // namespace content

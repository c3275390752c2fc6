// SkinCatalogue: the runner's skins. Ball skins dress the tower cubes, hole skins the road
// blocks (the two SkinMaterials); each has a procedural texture and a store icon cut from the
// same pattern. Indexes: tower 0..3 (0 owned from the start), road 5..10 (5 owned).
#pragma once

#include <memory>

#include "game/skins/SkinsSettings.h"
#include "platform/core/GameObject.h"

namespace content {

/// The catalogue, made once per process.
[[nodiscard]] std::shared_ptr<const Gulfway::SkinsSettings> GetSkinsSettings();

/// Adds the SkinManager (with the catalogue) and the SkinChanger (on the two skin materials)
/// to `holder`.
void AddSkins(engine::GameObject& holder);

} // namespace content

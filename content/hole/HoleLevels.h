// HoleLevels: the hole scene's track settings: the spacing numbers and its levels of
// obstacle sets, in play order.
#pragma once

#include <memory>

#include "content/hole/HoleLook.h"
#include "template/settings/GenerationSettings.h"

namespace content::hole {

/// z of the first obstacle set, world units (a short run-up before the first catch).
inline constexpr int StartObstaclesPosition = 30;
/// Spacing along z between consecutive obstacle sets, world units.
inline constexpr int DistanceBetweenObstacles = 16;

/// The settings asset "HoleGenerationSettings" with every shipped level.
[[nodiscard]] std::shared_ptr<Gulfway::GenerationSettings>
MakeSettings(const std::shared_ptr<const HoleLook>& look);

} // namespace content::hole

// HoleLevels: the hole scene's track settings: the spacing numbers and its levels of
// obstacle sets, in play order (HoleLevelFile reads them).
#pragma once

#include <memory>
#include <vector>

#include "content/hole/HoleLook.h"
#include "template/settings/GenerationSettings.h"

namespace content::hole {

/// z of the first obstacle set, world units (a short run-up before the first catch).
inline constexpr int StartObstaclesPosition = 30;
/// Spacing along z between consecutive obstacle sets, world units.
inline constexpr int DistanceBetweenObstacles = 16;

struct HoleLevel;

/// The settings asset "HoleGenerationSettings" with `levels` in play order.
[[nodiscard]] std::shared_ptr<Gulfway::GenerationSettings>
MakeSettings(const std::shared_ptr<const HoleLook>& look, const std::vector<HoleLevel>& levels);

} // namespace content::hole

// The hole scene: a hole steered across a road that runs ahead of the runner player,
// swallowing the obstacle sets laid along it and growing for a moment after quick catches.
// Reaching the finish wins the level; swallowed coins bank coins.
#pragma once

#include <filesystem>

#include <vector>

#include "content/hole/HoleLevelFile.h"
#include "game/common/Names.h"

namespace content::hole {

inline constexpr const char* SceneName = "Hole";
/// Scene object names the scene's tools look up.
inline constexpr const char* HoleObjectName = names::Hole;
inline constexpr const char* HoleVisualName = "HoleVisual";
inline constexpr const char* RunStatsName = "HoleRun";
inline constexpr const char* ManagersName = "Managers"; ///< carries the GameManager
/// How far ahead of the player the hole runs, world units.
inline constexpr float HoleAhead = 7.0f;

/// Registers the pooled templates (call before the framework's start-up hook, so the element
/// pools find them) and the scene under SceneName, playing `levels`.
/// With `watched` (the files behind the levels, in order), a file that changes on disk is read
/// again and played from the next reset.
void Register(const std::vector<HoleLevel>& levels = BuiltInHoleLevels(),
              std::vector<std::filesystem::path> watched = {});

/// The figures of the hole scene's current run; `present` is false outside the scene.
struct HoleFigures {
    bool present = false;
    int swallowed = 0;      ///< catches this run
    int runCoins = 0;       ///< coins banked this run
    float holeScale = 1;    ///< the hole's uniform scale (1.5 while enlarged)
    float holeProgress = 0; ///< the growth bar, 0..1
    float progress = 0;     ///< the level progress, 0..1
};
[[nodiscard]] HoleFigures CurrentFigures();

} // namespace content::hole

// GenerationSettings: the track spacing of the hole template and the list of levels in play
// order (the runner wraps its level index over the same list). Authored once, read-only at
// run time; content builds it and hands it to the scene's GenerationManager.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Template.h"

namespace Gulfway {

/// One level: a label and its obstacle sets in order along the track.
struct LevelInfo {
    std::string name;
    std::vector<engine::TemplateRef> obstaclesPrefabs;
};

class GenerationSettings final : public engine::Asset {
public:
    std::string name; ///< the asset's name, for messages
    int startRoadPosition = 0;
    int roadLength = 0;
    int startObstaclesPosition = 0;
    int distanceBetweenObstacles = 0;
    std::vector<LevelInfo> levels;

    /// The editor's validation hook: names every level "Level N" (1-based).
    void OnValidate();
};

} // namespace Gulfway

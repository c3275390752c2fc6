// ObstacleGenerator: lays out the current level's obstacle sets at every reset, all at once,
// one set every distanceBetweenObstacles along z from startObstaclesPosition.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace Gulfway {

class ObstacleGenerator : public engine::Component {
public:
    std::vector<engine::TemplateRef> currentLevelObstaclesPrefabs;
    int generationIndex = 0;      ///< next template to place
    int generationPosition = 0;   ///< z of the next set, world units
    float playerLastPosition = 0; ///< player z at the last placement

    /// Places every remaining set of the level.
    void Generate();
    /// False once every set of the level is placed (always, after a reset).
    [[nodiscard]] bool IsNeedGeneration() const;
    void OnGamePreReset();
    void OnGamePostReset();

    void Awake() override;
    void OnDestroy() override;

private:
    /// The sets this generator placed; a set without an ObstaclesHolder has nothing else to
    /// remove its root at a reset.
    std::vector<engine::Ref<engine::GameObject>> _placed;
};

} // namespace Gulfway

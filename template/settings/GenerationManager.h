// GenerationManager: publishes the scene's track settings to every reader through statics.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "template/settings/GenerationSettings.h"

namespace Gulfway {

class GenerationManager : public engine::Component {
public:
    /// Set in the scene.
    std::shared_ptr<const GenerationSettings> generationSettings;
    /// The settings of the last GenerationManager created (process-wide).
    static inline std::shared_ptr<const GenerationSettings> settings;

    void Awake() override;

    [[nodiscard]] static int GetStartRoadPosition() { return settings->startRoadPosition; }
    [[nodiscard]] static int GetRoadLength() { return settings->roadLength; }
    [[nodiscard]] static int GetStartObstaclePosition() { return settings->startObstaclesPosition; }
    [[nodiscard]] static int GetDistanceBetweenObstacles() { return settings->distanceBetweenObstacles; }
    [[nodiscard]] static const std::vector<LevelInfo>& GetLevels() { return settings->levels; }
};

} // namespace Gulfway

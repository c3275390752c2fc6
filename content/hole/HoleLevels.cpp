#include "content/hole/HoleLevels.h"

#include <map>
#include <string>

#include "content/hole/HoleLevelFile.h"
#include "content/hole/HoleTemplates.h"
#include "platform/storage/JsonUtility.h"

namespace content::hole {

std::shared_ptr<Gulfway::GenerationSettings> MakeSettings(const std::shared_ptr<const HoleLook>& look,
                                                          const std::vector<HoleLevel>& levels) {
    auto settings = std::make_shared<Gulfway::GenerationSettings>();
    settings->name = "HoleGenerationSettings";
    // The first two pieces cover the stretch behind the start and the first one ahead.
    settings->startRoadPosition = -RoadLength;
    settings->roadLength = RoadLength;
    settings->startObstaclesPosition = StartObstaclesPosition;
    settings->distanceBetweenObstacles = DistanceBetweenObstacles;

    // A set is a recipe (each level copies it afresh): the same set listed twice is one template.
    std::map<std::string, engine::TemplateRef> made;
    for (const HoleLevel& level : levels) {
        auto& sets = settings->levels.emplace_back().obstaclesPrefabs;
        for (const HoleSet& set : level.sets) {
            auto& recipe = made[engine::JsonUtility::ToJson(set)];
            if (!recipe) recipe = BuildSet(look, set);
            sets.push_back(recipe);
        }
    }
    settings->OnValidate();
    return settings;
}

} // namespace content::hole

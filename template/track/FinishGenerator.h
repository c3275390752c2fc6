// FinishGenerator: the level's single finish object, copied once from its template, named
// "Finish" (the level progress divides by its z) and moved to the level's length at every
// reset.
#pragma once

#include <vector>

#include "game/common/Names.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Material.h"

namespace Gulfway {

/// The object name the level progress looks the finish up by.
inline constexpr const char* FinishObjectName = names::Finish;

class FinishGenerator : public engine::Component {
public:
    engine::TemplateRef finishPrefab;             ///< set in the scene; copied once at creation
    engine::Ref<engine::GameObject> finishObject; ///< the copy, alive as long as the scene
    engine::TemplateRef finishPrefab1;            ///< scene data, not read here
    std::vector<engine::Ref<engine::GameObject>> finishMultipliers; ///< 10 empty slots
    std::vector<engine::MaterialPtr> finishMaterials;               ///< scene data, not read here
    std::vector<engine::Color> finishColors;                        ///< scene data, not read here
    engine::Ref<engine::GameObject> finishObject2;                  ///< scene data, not read here

    /// Moves the finish to (0, 0, LevelsManager.GetLevelLength()).
    void OnGamePostReset();

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Gulfway

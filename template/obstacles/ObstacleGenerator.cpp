/*
 * Rebuilds the level's row of obstacle sets in the two phases of a reset. GamePreReset clears what
 * the last run placed; GamePostReset picks the current level's templates, rewinds the counters and
 * calls Generate. Generate walks the templates with generationIndex and generationPosition, which
 * move forward together, and records each new set in _placed for the next clearing.
 */
#include "template/obstacles/ObstacleGenerator.h"

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Quaternion.h"
#include "template/obstacles/ObstaclesHolder.h"
#include "template/settings/GenerationManager.h"
#include "template/track/PlayerZ.h"

using Torvane::Events;

namespace Gulfway {

void ObstacleGenerator::Awake() {
    Events::GamePreReset += {this, &ObstacleGenerator::OnGamePreReset};
    Events::GamePostReset += {this, &ObstacleGenerator::OnGamePostReset};
}

void ObstacleGenerator::OnDestroy() {
    Events::GamePreReset -= {this, &ObstacleGenerator::OnGamePreReset};
    Events::GamePostReset -= {this, &ObstacleGenerator::OnGamePostReset};
}

void ObstacleGenerator::OnGamePreReset() {
    // Sets with an ObstaclesHolder remove themselves; the roots of the others would pile up
    // run after run.
    for (const auto& set : _placed)
        if (engine::GameObject* go = set.Get(); go && !go->GetComponent<ObstaclesHolder>())
            engine::Destroy(*go);
    // Drops every reference, including those to sets that remove themselves, so the list holds one
    // run only.
    _placed.clear();
}

void ObstacleGenerator::OnGamePostReset() {
    const auto& levels = GenerationManager::GetLevels();
    const int index = LevelsManager::GetCurrentLevelIndex();
    // The sign is tested before the cast, since a negative index would become a huge unsigned one.
    // An index outside the list leaves no templates, so Generate places nothing.
    if (index >= 0 && static_cast<std::size_t>(index) < levels.size())
        currentLevelObstaclesPrefabs = levels[static_cast<std::size_t>(index)].obstaclesPrefabs;
    else
        currentLevelObstaclesPrefabs.clear();
    // Index and position must both be rewound before Generate, which carries on from wherever they
    // stand.
    generationIndex = 0;
    generationPosition = GenerationManager::GetStartObstaclePosition();
    playerLastPosition = PlayerZ();
    Generate();
}

bool ObstacleGenerator::IsNeedGeneration() const {
    return generationIndex < static_cast<int>(currentLevelObstaclesPrefabs.size());
}

void ObstacleGenerator::Generate() {
    // Ends because the index grows on every pass, even when a template is missing.
    while (IsNeedGeneration()) {
        const engine::TemplateRef& prefab =
            currentLevelObstaclesPrefabs[static_cast<std::size_t>(generationIndex)];
        if (prefab) {
            engine::GameObject& set =
                prefab->Instantiate(engine::Vector3(0, 0, static_cast<float>(generationPosition)),
                                    engine::Quaternion::Identity());
            _placed.emplace_back(set);
        } else {
            // The level is reported counting from 1, the set counting from 0.
            engine::Debug::LogError("level " + std::to_string(LevelsManager::GetCurrentLevelIndex() + 1) +
                                    ": obstacle set " + std::to_string(generationIndex) +
                                    " has no template; its place stays empty");
        }
        // Moves on for a missing template too, so later sets keep their places: with a start of 30
        // and a distance of 40, the third set stands at 110 even if the second is missing.
        generationPosition += GenerationManager::GetDistanceBetweenObstacles();
        playerLastPosition = PlayerZ();
        ++generationIndex;
    }
}

} // namespace Gulfway

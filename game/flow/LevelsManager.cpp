#include "game/flow/LevelsManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/flow/Player.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "template/settings/GenerationManager.h"

using Torvane::Events;

namespace Gulfway {
namespace {

// Logs the empty level list once per settings asset, not on every query.
const GenerationSettings* gReportedEmpty = nullptr;

int LevelCountOrFallback() {
    const auto& settings = GenerationManager::settings;
    const int count = settings ? static_cast<int>(settings->levels.size()) : 0;
    if (count > 0) return count;
    if (gReportedEmpty != settings.get() || !settings) {
        gReportedEmpty = settings.get();
        const std::string name = settings ? (settings->name.empty() ? "GenerationSettings" : settings->name)
                                          : "no GenerationSettings";
        engine::Debug::LogError("the level list of " + name +
                                " is empty; playing level 0 of a one-level fallback");
    }
    return 1;
}

} // namespace

int LevelsManager::GetLevelsCount() {
    const auto& settings = GenerationManager::settings;
    return settings ? static_cast<int>(settings->levels.size()) : 0;
}

int LevelsManager::GetCurrentLevelIndex() {
    const int count = LevelCountOrFallback();
    const int wrapped = currentLevelIndex % count;
    return wrapped < 0 ? wrapped + count : wrapped;
}

int LevelsManager::GetLevelLength() {
    const int index = GetCurrentLevelIndex();
    const auto& settings = GenerationManager::settings;
    if (!settings) return 0;
    const int obstacles =
        index < static_cast<int>(settings->levels.size())
            ? static_cast<int>(settings->levels[static_cast<std::size_t>(index)].obstaclesPrefabs.size())
            : 0;
    return settings->startObstaclesPosition + settings->distanceBetweenObstacles * obstacles;
}

engine::NamedObject LevelsManager::_finish{names::Finish};

float LevelsManager::GetLevelProgress() {
    Player* player = Player::GetInstance();
    // Read every frame by the game screen: looked up again only for a new level or a pooled gate.
    engine::GameObject* finish = _finish.Get();
    if (!player || !finish) return 0.0f;
    const float finishZ = finish->GetTransform().Position().z;
    const float progress = player->GetTransform().Position().z / finishZ;
    return std::isfinite(progress) ? progress : 0.0f;
}

void LevelsManager::Awake() {
    Events::GamePreReset += {this, &LevelsManager::OnGamePreReset};
    Events::LevelFinished += {this, &LevelsManager::OnLevelFinished};
}

void LevelsManager::OnDestroy() {
    Events::GamePreReset -= {this, &LevelsManager::OnGamePreReset};
    Events::LevelFinished -= {this, &LevelsManager::OnLevelFinished};
}

void LevelsManager::OnGamePreReset() {
    // A stored value that cannot be a count of finished levels (text, or below zero) is left in
    // the store untouched and play starts from the first level; the next win overwrites it.
    const int stored = engine::PlayerPrefs::GetInt(levelIndexKey, 0);
    // GetInt of a string gives the default, whatever it is.
    const bool text =
        engine::PlayerPrefs::HasKey(levelIndexKey) && stored != engine::PlayerPrefs::GetInt(levelIndexKey, 1);
    if (text || stored < 0) {
        engine::Debug::LogWarning(
            "settings: '" + std::string(levelIndexKey) + "' holds " +
            (text ? "'" + engine::PlayerPrefs::GetString(levelIndexKey) + "'" : std::to_string(stored)) +
            ", which is not a number of levels finished; playing from level 1");
        currentLevelIndex = 0;
        return;
    }
    currentLevelIndex = stored;
}

void LevelsManager::OnLevelFinished() {
    // The count stops at the largest integer rather than wrapping to a negative level.
    const int next =
        currentLevelIndex < std::numeric_limits<int>::max() ? currentLevelIndex + 1 : currentLevelIndex;
    engine::PlayerPrefs::SetInt(levelIndexKey, std::max(next, 0));
}

} // namespace Gulfway

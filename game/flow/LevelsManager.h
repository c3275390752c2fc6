// LevelsManager: the index of the level being played, kept in the settings store under
// "level" (levels finished so far, never wrapped) and read through the wrapped index.
#pragma once

#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/NamedObject.h"

namespace Gulfway {

class LevelsManager : public engine::Component {
public:
    /// Raw index of the run being played; loaded from "level" at every reset.
    static inline int currentLevelIndex = 0;
    static constexpr std::string_view levelIndexKey = "level";

    /// currentLevelIndex modulo the number of levels. An empty level list is a content error:
    /// it is logged and level 0 of a one-level fallback is played.
    [[nodiscard]] static int GetCurrentLevelIndex();
    [[nodiscard]] static int GetLevelsCount();
    /// Start of the obstacles plus their spacing times the level's obstacle sets.
    [[nodiscard]] static int GetLevelLength();
    /// The player's z over the world z of "Finish"; 0 on any failure.
    [[nodiscard]] static float GetLevelProgress();

    void Awake() override;
    void OnDestroy() override;
    void OnGamePreReset();
    void OnLevelFinished();

private:
    static engine::NamedObject _finish; // the active "Finish", kept between frames
};

} // namespace Gulfway

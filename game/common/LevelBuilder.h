// LevelBuilder: the scene's level loader as the player and the projectiles see it, so the
// flow and the gun need not depend on the map loader (which depends on them).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class LevelBuilder : public engine::Component {
public:
    /// The scene's loader, set when it is created.
    static inline engine::Ref<LevelBuilder> current;

    /// Builds the current level.
    virtual void LoadMap() = 0;

    std::vector<std::string> xz; ///< "x=z" of every wall stack of this level
};

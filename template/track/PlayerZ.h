// PlayerZ: where the runner player is along the track, the one number every track, obstacle
// and hole component steers by.
#pragma once

#include "game/flow/Player.h"

namespace Gulfway {

/// World z of Player.GetInstance(), in world units; 0 while the scene has no player.
[[nodiscard]] inline float PlayerZ() {
    const Player* player = Player::GetInstance();
    return player ? player->GetPositionZ() : 0.0f;
}

} // namespace Gulfway

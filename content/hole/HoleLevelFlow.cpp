#include "content/hole/HoleLevelFlow.h"

#include "framework/Events.h"
#include "game/flow/Player.h"

using Torvane::Events;

namespace content::hole {

void HoleLevelFlow::Awake() {
    Events::GamePostReset += {this, &HoleLevelFlow::OnGamePostReset};
}

void HoleLevelFlow::OnDestroy() {
    Events::GamePostReset -= {this, &HoleLevelFlow::OnGamePostReset};
}

// Post-reset: every pre-reset handler, the player's scheduling included, has run by now.
void HoleLevelFlow::OnGamePostReset() {
    if (Player* player = Player::GetInstance()) player->CancelInvoke("LateLoadMap");
}

} // namespace content::hole

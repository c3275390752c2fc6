/*
 * Overwrites its own z each frame with PlayerZ() plus playerOffsetZ.
 */
#include "template/hole/HoleHolder.h"

#include "template/track/PlayerZ.h"

namespace Gulfway {

void HoleHolder::Update() {
    SetPositionZ(PlayerZ() + playerOffsetZ);
}

} // namespace Gulfway

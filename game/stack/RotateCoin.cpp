#include "game/stack/RotateCoin.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void RotateCoin::Start() {
    // Incremental loops add the half turn each time, so the coin never turns back.
    engine::Tweens::Rotate(GetTransform(), engine::Vector3(0, 180, 0), HalfTurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void RotateCoin::OnDisable() {
    engine::Tweens::KillTarget(GetTransform(), true);
}

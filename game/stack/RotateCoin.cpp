#include "game/stack/RotateCoin.h"

#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

void RotateCoin::Start() {
    Turn();
}

void RotateCoin::Restart() {
    GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    // A scheduled call runs at the next frame, before its tweens, so the turn begins in the
    // same tween update as a new component's Start would have begun it.
    CancelInvoke("Turn");
    Invoke("Turn", 0, [this] {
        if (IsActiveAndEnabled()) Turn();
    });
}

void RotateCoin::Turn() {
    // Incremental loops add the half turn each time, so the coin never turns back.
    engine::Tweens::Rotate(GetTransform(), engine::Vector3(0, 180, 0), HalfTurnSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void RotateCoin::OnDisable() {
    engine::Tweens::KillTarget(GetTransform(), true);
}

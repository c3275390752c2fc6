/*
 * Schedules DestroyEffect once from Start, with the delay read at that moment.
 */
#include "game/stack/DestroyByTime.h"

#include "platform/core/GameObject.h"

void DestroyByTime::Start() {
    Invoke("DestroyEffect", TimeToDestroy, [this] { DestroyEffect(); });
}

void DestroyByTime::DestroyEffect() {
    engine::Destroy(GetGameObject());
}

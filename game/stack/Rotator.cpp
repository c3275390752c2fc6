/*
 * Scales the turn by frame time: speed 3 over 0.02 s gives 6 degrees.
 */
#include "game/stack/Rotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotator::Update() {
    GetTransform().Rotate(engine::Vector3(0, 0, speed * engine::Time::DeltaTime() / 0.01f));
}

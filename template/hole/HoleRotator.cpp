/*
 * Scales the turn by frame time: a speed of 90 gives 1.8 degrees in a 0.02 s frame.
 */
#include "template/hole/HoleRotator.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Gulfway {

void HoleRotator::Update() {
    GetTransform().Rotate(engine::Vector3(0, 1, 0), rotationSpeed * engine::Time::DeltaTime(), true);
}

} // namespace Gulfway

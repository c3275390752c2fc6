/*
 * Computes the swing afresh from game time on each update, so no error builds up between frames.
 */
#include "kit/zones/Pendulum.h"

#include <cmath>

#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Gulfway {

void Pendulum::Awake() {
    if (randomStart) random = engine::Random::Value();
}

void Pendulum::Update() {
    const double t = engine::Time::GameTime();
    // With limit 75, speed 1.5 and random 0.5 the phase is 0.75 radians, so at t = 0 the angle is
    // about 51 degrees.
    const auto angle = static_cast<float>(limit * std::sin(t + static_cast<double>(random * speed)));
    // Replaces the whole local rotation, so a tilt set about x or y is lost.
    GetTransform().SetLocalRotation(engine::Quaternion::Euler(0, 0, angle));
}

} // namespace Gulfway

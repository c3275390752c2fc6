// Swallow: what happens to any obstacle that falls into the hole, pooled or not.
#pragma once

#include "framework/Base.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace Gulfway {

/// Makes `rb` kinematic (when there is one), re-parents `obstacle` under `layerChanger`
/// keeping its world pose, puts it on the in-hole layer and plays, as one of its sequences,
/// a local move over 0.2 s (InSine) to the mirror image of its local x and z 5 units down,
/// then `done`.
void Swallow(Torvane::Core::Base& obstacle, engine::Rigidbody* rb, engine::Component& layerChanger,
             engine::TweenCallback done);

} // namespace Gulfway

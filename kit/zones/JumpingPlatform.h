// JumpingPlatform: every physics step the "Player" is inside, asks it to jump JumpForze high
// (its own guards decide, so in practice it launches a character standing on it) and fires
// "In" on the platform's animator whether or not a jump happened.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"

namespace Gulfway {

class JumpingPlatform : public engine::Component {
public:
    float JumpForze = 4;                            ///< jump height, units
    engine::Ref<engine::Animator> PlatformAnimator; ///< optional

    void OnTriggerEnter(engine::Collider& other) override { Launch(other); }
    void OnTriggerStay(engine::Collider& other) override { Launch(other); }

private:
    void Launch(engine::Collider& other);
};

} // namespace Gulfway

// InputManager: republishes the touch pad's steering value every frame through statics.
#pragma once

#include "game/level/Touchpad.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Gulfway {

class InputManager : public engine::Component {
public:
    engine::Ref<Touchpad> touchpad;
    static inline float horizontal = 0;
    static inline float vertical = 0; ///< never written

    [[nodiscard]] static float GetHorizontal() { return horizontal; }
    [[nodiscard]] static float GetVertical() { return vertical; }

    void Update() override {
        if (Touchpad* pad = touchpad.Get()) horizontal = pad->GetHorizontal();
    }
};

} // namespace Gulfway

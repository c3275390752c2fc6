// DisplayFrameRate: writes the frame rate of game time (1 / frame time) into a UI text every
// frame, as the shortest decimal text of the float.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class DisplayFrameRate : public engine::Component {
public:
    engine::Ref<engine::TextBase> frameRate;

    void Update() override;
};

} // namespace Gulfway::UI

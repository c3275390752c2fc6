// Fail: the fail screen, shown over the in-game screen when a run fails and hidden at the
// reset: the background fades in to partial opacity, the crash message follows, and from
// 0.7 s on the tap-to-restart hint pulses.
#pragma once

#include "framework/Base.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"

namespace Gulfway::UI {

class Fail : public Torvane::UI::CanvasElement {
public:
    engine::Ref<Torvane::Core::Base> background;
    engine::Ref<Torvane::Core::Base> crashedText;
    engine::Ref<Torvane::Core::Base> tapToRestartText;

    void Subscribe() override;
    void Unsubscribe() override;

protected:
    void OnStartShowing() override;
};

} // namespace Gulfway::UI

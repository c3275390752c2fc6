// Fail: the fail screen, shown over the in-game screen when a run fails and hidden at the
// reset: the background fades in to partial opacity, the crash message follows, then the line
// under it saying what ended the run, and from 0.7 s on the tap-to-restart hint pulses.
#pragma once

#include <array>
#include <string>

#include "framework/Base.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class Fail : public Torvane::UI::CanvasElement {
public:
    engine::Ref<Torvane::Core::Base> background;
    engine::Ref<Torvane::Core::Base> crashedText;
    engine::Ref<Torvane::Core::Base> tapToRestartText;
    /// The line under the crash message, and its text for each BreakCause (by its number); an
    /// empty text, or no runner in the scene, keeps the label's own.
    engine::Ref<Torvane::Core::Base> causeLine;
    engine::Ref<engine::TextBase> causeText;
    std::array<std::string, 4> causeLines{};

    void Subscribe() override;
    void Unsubscribe() override;

protected:
    void OnStartShowing() override;
};

} // namespace Gulfway::UI

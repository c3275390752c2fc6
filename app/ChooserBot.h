// ChooserBot: the autoplay player of the scene chooser and of whatever it leads to. On the
// chooser it taps one scene's button (picked by the seed's random numbers, another one each time
// the chooser does not move on); once a scene is loaded it plays it with that scene's bot,
// made again whenever the scene changes.
#pragma once

#include <memory>
#include <string>

#include "app/SceneBot.h"
#include "app/StallWatch.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace stackrun {

class ChooserBot final : public SceneBot {
public:
    ChooserBot(engine::InputSystem& input, engine::UiSystem& ui)
        : _input(input)
        , _ui(ui) {}
    void BeforeFrame(int frame) override;

    /// Frames it looks at the chooser before its first tap.
    int tapDelay = 60;

private:
    void TapAScene();

    engine::InputSystem& _input;
    engine::UiSystem& _ui;
    std::string _scene; // the scene `_bot` plays
    std::unique_ptr<SceneBot> _bot;
    int _onChooser = 0;
    int _pick = -1;
    StallWatch _stall;
};

} // namespace stackrun

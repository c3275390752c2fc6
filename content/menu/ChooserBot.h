// ChooserBot: the autoplay player of the scene chooser and of whatever it leads to. On the
// chooser it taps one scene's button (picked by the seed's random numbers, another one each time
// the chooser does not move on); once a scene is loaded it plays it with that scene's bot,
// made again whenever the scene changes.
#pragma once

#include <memory>
#include <string>

#include "content/common/SceneBot.h"
#include "content/common/StallWatch.h"
#include "platform/input/Input.h"

namespace content::menu {

class ChooserBot final : public SceneBot {
public:
    ChooserBot(engine::InputSystem& input, const BotChoice& choice)
        : _input(input)
        , _choice(choice) {}
    void BeforeFrame(int frame) override;

    /// Frames it looks at the chooser before its first tap.
    int tapDelay = 60;

private:
    void TapAScene();

    engine::InputSystem& _input;
    BotChoice _choice;
    std::string _scene; // the scene `_bot` plays
    std::unique_ptr<SceneBot> _bot;
    int _onChooser = 0;
    int _pick = -1;
    StallWatch _stall;
};

} // namespace content::menu

/*
 * Splits frames by the active scene's name: on the main scene it counts frames and taps a button,
 * elsewhere it hands the frame to a bot made for that scene. Each side clears the other's state,
 * except `_pick`, which carries the rotation on.
 */
#include "app/ChooserBot.h"

#include <vector>

#include "app/SceneBots.h"
#include "content/Content.h"
#include "game/common/Names.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiLayout.h"

namespace stackrun {

void ChooserBot::BeforeFrame(int frame) {
    const std::string& active = engine::SceneManager::ActiveSceneName();
    if (active != names::MainScene) {
        if (active != _scene) {
            _scene = active;
            _bot = MakeSceneBot(active, _input);
        }
        _onChooser = 0;
        _stall = StallWatch();
        if (_bot) _bot->BeforeFrame(frame);
        return;
    }
    // Forgetting the name makes even the same scene get a new bot when it is next entered.
    _scene.clear();
    _bot.reset();
    // The first tap after a look at the buttons; another scene's each time nothing moved on.
    if (++_onChooser == tapDelay || (_onChooser > tapDelay && _stall.Stalled(0))) TapAScene();
}

void ChooserBot::TapAScene() {
    std::vector<std::string> scenes;
    for (const std::string& scene : content::SceneNames())
        if (scene != names::MainScene) scenes.push_back(scene);
    // Also keeps the modulo below from dividing by zero.
    if (scenes.empty()) return;
    // With three scenes, a first pick of 2 is followed by 0, then 1.
    _pick = _pick < 0 ? engine::Random::Range(0, static_cast<int>(scenes.size()))
                      : (_pick + 1) % static_cast<int>(scenes.size());
    const engine::GameObject* button =
        engine::GameObject::Find("Play" + scenes[static_cast<std::size_t>(_pick)]);
    engine::UiNode node;
    // `_pick` has already moved on, so a button that can't be found is passed over at the next
    // try.
    if (!button || !_ui.Locate(*button, node)) return;
    const engine::Rect r = node.TargetBounds();
    const engine::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    _input.QueuePointerDown(at);
    _input.QueuePointerUp(at);
}

} // namespace stackrun

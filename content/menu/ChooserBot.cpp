#include "content/menu/ChooserBot.h"

#include <random>
#include <vector>

#include "game/common/Names.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace content::menu {
namespace {

constexpr std::string_view kButtonPrefix = "Play"; // the chooser's buttons: "Play" + the scene

} // namespace

void ChooserBot::BeforeFrame(int frame) {
    const std::string& active = engine::SceneManager::ActiveSceneName();
    if (active != names::MainScene) {
        if (active != _scene) {
            _scene = active;
            _bot = _choice.botFor ? _choice.botFor(active) : nullptr;
        }
        _onChooser = 0;
        _stall = StallWatch();
        if (_bot) _bot->BeforeFrame(frame);
        return;
    }
    _scene.clear();
    _bot.reset();
    // The first tap after a look at the buttons; another scene's each time nothing moved on.
    if (++_onChooser == tapDelay || (_onChooser > tapDelay && _stall.Stalled(0))) TapAScene();
}

void ChooserBot::TapAScene() {
    // The scenes are the chooser's buttons, in the order it lists them.
    std::vector<const engine::GameObject*> buttons;
    if (const engine::GameObject* canvas = engine::GameObject::Find("Canvas")) {
        const engine::Transform& root = canvas->GetTransform();
        for (std::size_t i = 0; i < root.ChildCount(); ++i) {
            const engine::GameObject& child = root.GetChild(i).GetGameObject();
            if (child.Name().starts_with(kButtonPrefix)) buttons.push_back(&child);
        }
    }
    auto* ui = engine::Runtime::Current().GetService<engine::UiSystem>();
    if (buttons.empty() || !ui) return;
    // Its own numbers from the session's seed: the game's random numbers stay the game's, so a
    // recording of the session (which holds the taps, not the bot) plays the same game again.
    _pick = _pick < 0 ? static_cast<int>(std::minstd_rand(_choice.seed)() % buttons.size())
                      : (_pick + 1) % static_cast<int>(buttons.size());
    engine::UiNode node;
    if (!ui->Locate(*buttons[static_cast<std::size_t>(_pick)], node)) return;
    const engine::Rect r = node.TargetBounds();
    const engine::Vector2 at(r.x + r.width / 2, r.y + r.height / 2);
    _input.QueuePointerDown(at);
    _input.QueuePointerUp(at);
}

} // namespace content::menu

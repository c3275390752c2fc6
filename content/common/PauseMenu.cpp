/*
 * Builds two pieces of screen interface in code: a button that loads the scene chooser, and a
 * pause menu with its button, dimmed overlay and panel. LabelledButton makes the rounded,
 * captioned buttons for both, and a press asks for the click sound before it runs its action.
 * BuildPauseMenu also wires the components: it creates each one first, gives the buttons a Ref to
 * the one they act on, and stores the finished pause button, overlay and sound label back in them.
 */
#include "content/common/PauseMenu.h"

#include <functional>
#include <string>

#include "content/common/CanvasParts.h"
#include "content/common/ScreenArt.h"
#include "framework/Events.h"
#include "framework/ui/BaseButtonScale.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "game/screens/PauseMenu.h"
#include "game/screens/SoundSwitch.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace content::parts;

namespace content {
namespace {

const Color kPanel(0.08f, 0.1f, 0.22f, 0.94f);
const Color kDim(0.02f, 0.03f, 0.08f, 0.6f);
const Color kGreen(0.3f, 0.82f, 0.42f, 1);
const Color kPurple(0.47f, 0.32f, 0.95f, 1);
const Color kBlue(0.2f, 0.55f, 0.95f, 1);

// A button's action with its click heard first.
template <class F>
auto Clicking(F onClick) {
    // The action is moved into the returned lambda and lives as long as the button's handler. That
    // lambda is not mutable, so the action has to be callable as a const object.
    return [onClick = std::move(onClick)] {
        Torvane::Events::RequestClickSound.Call();
        onClick();
    };
}

} // namespace

GameObject& LabelledButton(Transform& parent, const char* name, engine::Vector2 anchor, engine::Vector2 at,
                           engine::Vector2 size, Color color, const std::string& text, float textSize,
                           std::function<void()> onClick) {
    GameObject& button = Node(parent, name, anchor, at, size);
    // The box is made at half the button's size with a corner radius a fifth of its height: 560 x
    // 150 gives a 280 x 75 picture with radius 30. RoundedBox keeps one picture per set of these
    // numbers, so buttons of one size share it.
    AddButton<Torvane::UI::BaseButtonScale>(button, color,
                                            art::RoundedBox(static_cast<int>(size.x / 2),
                                                            static_cast<int>(size.y / 2),
                                                            static_cast<int>(size.y / 5)),
                                            Clicking(std::move(onClick)));
    AddLabel<engine::Text>(Node(T(button), "Label", Centre, {0, 0}, size), text, {.size = textSize});
    return button;
}

void AddSceneChooserButton(Transform& startScreen) {
    LabelledButton(startScreen, "ScenesButton", {0, 1}, {150, -100}, {220, 110}, kBlue, "GAMES", 44,
                   [] { engine::SceneManager::LoadScene(names::MainScene); });
}

void BuildPauseMenu(Transform& canvas, engine::Ref<GameManager> gameManager, bool escapePauses) {
    GameObject& root = Stretch(canvas, "PauseMenu");
    auto& menu = root.AddComponent<Gulfway::UI::PauseMenu>();
    menu.gameManager = gameManager;
    menu.escapePauses = escapePauses;
    // The handlers hold this Ref and test it on each press, so an empty one makes the press do
    // nothing but click.
    engine::Ref<Gulfway::UI::PauseMenu> self(menu);

    GameObject& button = Node(T(root), "PauseButton", {0, 1}, {110, -100}, {120, 120});
    AddButton<Torvane::UI::BaseButtonScale>(button, Color(0.04f, 0.05f, 0.12f, 0.45f), art::Disc(),
                                            Clicking([self] {
                                                if (self) self->Pause();
                                            }));
    AddPicture(Node(T(button), "BarLeft", Centre, {-16, 0}, {18, 56}), Color::White());
    AddPicture(Node(T(button), "BarRight", Centre, {16, 0}, {18, 56}), Color::White());
    menu.pauseButton = button;

    GameObject& overlay = Stretch(T(root), "Overlay");
    AddPicture(overlay, kDim).raycastTarget = true; // nothing under the overlay takes a press
    // Low enough to leave the score above it in view.
    GameObject& panel = Node(T(overlay), "Panel", Centre, {0, -40}, {760, 1040});
    AddPanel(panel, kPanel, 56);
    ShadowedLabel(T(panel), "Title", Centre, {0, 390}, {700, 140}, "PAUSED", {.size = 110});
    // The three large buttons are 150 tall and 180 apart, which leaves 30 between them; another
    // row means moving the rest.
    LabelledButton(T(panel), "Resume", Centre, {0, 190}, {560, 150}, kGreen, "RESUME", 64, [self] {
        if (self) self->Resume();
    });
    LabelledButton(T(panel), "Restart", Centre, {0, 10}, {560, 150}, kOrange, "RESTART", 64, [self] {
        if (self) self->Restart();
    });
    LabelledButton(T(panel), "Scenes", Centre, {0, -170}, {560, 150}, kBlue, "GAMES", 64, [self] {
        if (self) self->OpenSceneChooser();
    });
    // The switch lives on the menu's root, which is always active, so the stored choice applies
    // when the scene starts; the overlay's button only flips it.
    auto& soundSwitch = root.AddComponent<Gulfway::UI::SoundSwitch>();
    GameObject& sound = LabelledButton(T(panel), "Sound", Centre, {0, -350}, {560, 130}, kPurple, "SOUND ON",
                                       54, [toggle = engine::Ref<Gulfway::UI::SoundSwitch>(soundSwitch)] {
                                           if (toggle) toggle->Toggle();
                                       });
    // Find looks the child up by the name LabelledButton gives it, so the two strings have to
    // change together.
    soundSwitch.label = sound.GetTransform().Find("Label")->GetGameObject().GetComponent<engine::Text>();
    menu.overlay = overlay;
}

} // namespace content

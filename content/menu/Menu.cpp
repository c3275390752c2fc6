/*
 * Builds the chooser scene from a list of cards: a camera, the music, then a canvas with a title
 * and the buttons. Registering only stores the builder; the objects are made when the scene is
 * loaded. ChooserBot depends on the names given here, as it looks for children of "Canvas" whose
 * names start with "Play".
 */
#include "content/menu/Menu.h"

#include <string>

#include "content/common/CanvasParts.h"
#include "content/common/PauseMenu.h"
#include "content/common/SoundSet.h"
#include "content/menu/MenuMusic.h"
#include "game/common/Layers.h"
#include "game/common/Names.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using namespace content::parts;

namespace content::menu {
namespace {

GameObject& Canvas(const char* name) {
    GameObject& canvasObject = GameObject::CreateUI(name);
    canvasObject.SetLayer(layers::UI);
    canvasObject.AddComponent<engine::Canvas>();
    return canvasObject;
}

void BuildChooser(const std::vector<SceneCard>& cards) {
    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>().backgroundColor = Color(0.12f, 0.16f, 0.32f, 1);
    BuildSoundManager(MenuMusic());

    Transform& canvas = Canvas("Canvas").GetTransform();
    ShadowedLabel(canvas, "Title", Top, {0, -260}, {1000, 180}, "CHOOSE A GAME", {.size = 88});
    // Buttons are 260 high and placed 320 apart, leaving gaps of 60: the centres run 260, -60,
    // -380.
    float y = 260;
    for (const SceneCard& card : cards) {
        // A copy for the click handler to own, as it runs long after this loop.
        const std::string scene = card.scene;
        GameObject& button =
            LabelledButton(canvas, ("Play" + scene).c_str(), Centre, {0, y}, {860, 260}, card.color, "", 10,
                           [scene] { engine::SceneManager::LoadScene(scene); });
        AddLabel<engine::Text>(Node(T(button), "Title", Centre, {0, 40}, {820, 120}), card.title,
                               {.size = 90});
        AddLabel<engine::Text>(Node(T(button), "Line", Centre, {0, -60}, {820, 60}), card.line,
                               {.size = 40, .color = Color(1, 1, 1, 0.85f), .bold = false});
        y -= 320;
    }
}

} // namespace

void RegisterMainScene(std::vector<SceneCard> cards) {
    // The builder owns the cards and only reads them, so loading the scene again gives the same
    // buttons.
    engine::SceneManager::Register(names::MainScene, [cards = std::move(cards)] { BuildChooser(cards); });
}

} // namespace content::menu

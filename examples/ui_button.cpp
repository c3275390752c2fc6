// UI in one screen: a screen-space canvas with a backdrop image, a text and a button whose
// click updates the text. The clicks are injected pointer events, as a finger would make them:
// press and release over the button is a click; a release elsewhere, or a press beside it, is not.
//   build/debug/examples/example_ui_button
#include <cstdio>
#include <string>

#include "framework/ui/BaseButtonColor.h"
#include "platform/app/EngineServices.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

// A UI rectangle under `parent`, anchored at its centre; position and size in canvas units
// (the canvas is 1080 x 1920 units whatever the screen's pixels).
GameObject& Box(const char* name, Transform& parent, Vector2 position, Vector2 size) {
    GameObject& go = GameObject::CreateUI(name);
    go.GetTransform().SetParent(&parent, false);
    static_cast<RectTransform&>(go.GetTransform())
        .SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return go;
}

} // namespace

int main() {
    Runtime runtime;
    EngineServices services(runtime); // the UI system and its event system come with it
    HeadlessDriver driver(runtime);

    GameObject& canvasObject = GameObject::CreateUI("Canvas");
    canvasObject.AddComponent<Canvas>();
    Transform& canvas = canvasObject.GetTransform();

    // The backdrop takes no presses, so they reach what is behind it (here: nothing).
    Image& backdrop = Box("Backdrop", canvas, {0, 0}, {1080, 1920}).AddComponent<Image>();
    backdrop.SetColor(Color(0.1f, 0.1f, 0.2f, 1));
    backdrop.raycastTarget = false;

    Text& label = Box("Label", canvas, {0, 400}, {800, 120}).AddComponent<Text>();
    label.SetText("clicks: 0");
    label.raycastTarget = false;

    // A button is an image that takes presses, plus a button component on the same object.
    GameObject& buttonObject = Box("Button", canvas, {0, 0}, {400, 200});
    buttonObject.AddComponent<Image>().SetColor(Color(0.3f, 0.6f, 1, 1));
    auto& button = buttonObject.AddComponent<Torvane::UI::BaseButtonColor>();
    // The callback holds the label by handle and checks it: the label may be gone by the click.
    // (Callbacks are copied when called, so the count lives outside the lambda.)
    int clicks = 0;
    button.onClick.push_back([label = Ref<Text>(label), &clicks] {
        if (label) label->SetText("clicks: " + std::to_string(++clicks));
    });
    const Ref<Text> shown = label;

    // Pixels: the 540 x 960 default screen shows a canvas unit as half a pixel, so the button
    // spans x 220..320 and y 430..530 around the screen's centre.
    const Vector2 onButton(270, 480), beside(270, 700);
    auto tap = [&](Vector2 down, Vector2 up) {
        services.input.QueuePointerDown(down);
        driver.Step();
        services.input.QueuePointerUp(up);
        driver.Step();
        std::printf("press (%.0f, %.0f), release (%.0f, %.0f): %s\n", static_cast<double>(down.x),
                    static_cast<double>(down.y), static_cast<double>(up.x), static_cast<double>(up.y),
                    shown ? shown->GetText().c_str() : "(no label)");
    };
    driver.Step();           // the UI's first frame lays out the canvas
    tap(onButton, onButton); // a click
    tap(onButton, beside);   // dragged off before the release: no click
    tap(beside, onButton);   // pressed beside it: no click
    tap(onButton, onButton); // a click

    return clicks == 2 && shown && shown->GetText() == "clicks: 2" ? 0 : 1;
}

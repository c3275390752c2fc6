// A runtime with input, the UI system and the event system, on a 540 x 960 screen (a canvas
// unit is half a pixel), and helpers to build UI rectangles.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/EngineTest.h"

namespace uitest {

class UiFixture : public enginetest::EngineTest {
protected:
    UiFixture() { engine::Screen::SetSize(540, 960); }
    void TearDown() override { EXPECT_TRUE(ui.Validate()); }

    engine::Canvas& MakeCanvas(int sortingOrder = 0) {
        auto& canvas = engine::GameObject::CreateUI("Canvas").AddComponent<engine::Canvas>();
        canvas.sortingOrder = sortingOrder;
        return canvas;
    }
    /// A rectangle under `parent` with one anchor point, centred pivot, position and size in
    /// canvas units.
    engine::GameObject& MakeRect(const std::string& name, engine::Component& parent, engine::Vector2 anchor,
                                 engine::Vector2 position, engine::Vector2 size) {
        auto& go = engine::GameObject::CreateUI(name);
        go.GetTransform().SetParent(&parent.GetTransform(), false);
        RectOf(go).SetLayout(anchor, anchor, {0.5f, 0.5f}, position, size);
        return go;
    }
    engine::Image& MakeImage(const std::string& name, engine::Component& parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size) {
        return MakeRect(name, parent, anchor, position, size).AddComponent<engine::Image>();
    }
    static engine::RectTransform& RectOf(engine::GameObject& go) {
        return static_cast<engine::RectTransform&>(go.GetTransform());
    }
    void Tap(engine::Vector2 p) {
        input.QueuePointerDown(p);
        input.QueuePointerUp(p);
        Frames(1);
    }

    engine::InputSystem input{runtime};
    engine::UiSystem ui{runtime};
    engine::EventSystem events{runtime};
};

} // namespace uitest

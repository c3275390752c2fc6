// Fixture of the UI framework tests: the framework fixture plus input, a UI system and its
// event system, and helpers to build UI rectangles on a canvas and to press them.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"
#include "tests/framework/FrameworkTest.h"

namespace frameworktest {

class UiTest : public FrameworkTest {
protected:
    UiTest() {
        engine::GameObject& go = engine::GameObject::CreateUI("Canvas");
        go.SetLayer(UiLayer());
        go.AddComponent<engine::Canvas>();
        canvas = go.GetTransform();
    }

    [[nodiscard]] static int UiLayer() { return engine::LayerMask::NameToLayer("UI"); }

    /// A UI rectangle on the canvas (or under `parent`), centred, `size` canvas units.
    engine::GameObject& Rect(const char* name, engine::Transform* parent = nullptr,
                             engine::Vector2 size = {200, 200}) {
        engine::GameObject& go = engine::GameObject::Create(name, parent ? *parent : *canvas);
        go.SetLayer(UiLayer());
        static_cast<engine::RectTransform&>(go.GetTransform())
            .SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
        return go;
    }

    /// Screen centre in pixels, where Rect puts its rectangles.
    [[nodiscard]] static engine::Vector2 Centre() {
        return {static_cast<float>(engine::Screen::Width()) / 2,
                static_cast<float>(engine::Screen::Height()) / 2};
    }
    void PressCentre() { input.QueuePointerDown(Centre()); }
    void ReleaseCentre() { input.QueuePointerUp(Centre()); }

    engine::InputSystem input{runtime};
    engine::UiSystem ui{runtime};
    engine::EventSystem events{runtime};
    engine::Ref<engine::Transform> canvas;
};

} // namespace frameworktest

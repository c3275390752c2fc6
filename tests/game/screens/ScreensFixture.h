// ScreensFixture: the runner scene with helpers to find its screens (shown or hidden), to
// list which are shown, to tap a UI object where the player would, and to sample values over
// real time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/screens/Fail.h"
#include "game/screens/Game.h"
#include "game/screens/Start.h"
#include "game/screens/Store.h"
#include "game/screens/Succeed.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/game/GameFixture.h"

namespace gametest {

class ScreensFixture : public GameFixture {
protected:
    /// The runner on a plain road of `count` levels.
    void LoadLevels(int count = 2) {
        std::vector<std::string> rows(40, "....");
        std::vector<std::shared_ptr<const engine::Texture>> levels;
        for (int i = 0; i < count; ++i)
            levels.push_back(LevelFromRows(rows));
        LoadRunner(levels);
    }

    /// A component anywhere under the canvas, active or not.
    template <class T>
    [[nodiscard]] T& Find() {
        engine::GameObject* canvas = engine::GameObject::Find("Canvas");
        T* found = canvas ? canvas->GetComponentInChildren<T>(true) : nullptr;
        if (!found) throw std::runtime_error("not on the canvas");
        return *found;
    }

    /// The screens whose objects are active, in canvas order.
    [[nodiscard]] std::string Shown() {
        std::string out;
        const auto add = [&](const engine::Component& screen, const char* name) {
            if (screen.GetGameObject().ActiveSelf()) out += (out.empty() ? "" : " ") + std::string(name);
        };
        add(Find<Gulfway::UI::Start>(), "Start");
        add(Find<Gulfway::UI::Game>(), "Game");
        add(Find<Gulfway::UI::Fail>(), "Fail");
        add(Find<Gulfway::UI::Succeed>(), "Succeed");
        add(Find<Gulfway::UI::Store>(), "Store");
        return out;
    }

    /// A press and release at the centre of `object` as laid out on the screen.
    void TapOn(const engine::GameObject& object) {
        engine::UiNode node;
        ASSERT_TRUE(services->ui.Locate(object, node)) << object.Name() << " is not on the canvas";
        const engine::Rect r = node.TargetBounds();
        const engine::Vector2 p(r.x + r.width / 2, r.y + r.height / 2);
        services->input.QueuePointerDown(p);
        services->input.QueuePointerUp(p);
    }

    /// Runs frames for `seconds` of real time, calling `sample(t)` after each with the real
    /// time since the start.
    void Sample(double seconds, const std::function<void(double)>& sample) {
        const double start = engine::Time::UnscaledTime();
        while (engine::Time::UnscaledTime() - start < seconds - 1e-6) {
            Frames(1);
            sample(engine::Time::UnscaledTime() - start);
        }
    }
};

} // namespace gametest

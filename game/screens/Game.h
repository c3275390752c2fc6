// Game: the in-game screen, shown while a run is on: the current and the next level number
// (counted from 1) and a progress bar that follows the level progress every frame.
#pragma once

#include <functional>

#include "framework/ui/BaseText.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace Gulfway::UI {

class Game : public Torvane::UI::CanvasElement {
public:
    engine::Ref<Torvane::UI::BaseText> currentLevelText;
    engine::Ref<Torvane::UI::BaseText> nextLevelText;
    engine::Ref<engine::Image> progressBar; ///< a filled image
    /// The level progress, 0..1, read each frame; empty: the runner's (LevelsManager::GetLevelProgress).
    /// Set by a scene whose player is not the runner.
    std::function<float()> progress;

    void Subscribe() override;
    void Unsubscribe() override;
    /// The bar's fill follows the level progress.
    void Update() override;

protected:
    void OnStartShowing() override;
};

} // namespace Gulfway::UI

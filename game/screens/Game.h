// Game: the in-game screen, shown while a run is on: the current and the next level number
// (counted from 1) and a progress bar that follows the runner every frame.
#pragma once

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

    void Subscribe() override;
    void Unsubscribe() override;
    /// The bar's fill follows the level progress.
    void Update() override;

protected:
    void OnStartShowing() override;
};

} // namespace Gulfway::UI

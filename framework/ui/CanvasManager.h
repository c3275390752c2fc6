// CanvasManager: prepares the canvas elements below it. When created it finds every element on
// its object and below (inactive ones too, parents before children) and for each in turn
// activates it, lets it subscribe and deactivates it, so every screen starts hidden with its
// hub handlers in place. When destroyed it lets each one unsubscribe.
#pragma once

#include <vector>

#include "framework/Base.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"

namespace Torvane::UI {

class CanvasManager : public Core::Base {
public:
    /// Every element below the manager, in scene-tree order; found when created.
    std::vector<engine::Ref<CanvasElement>> canvasElements;

    void Awake() override;
    void OnDestroy() override;
};

} // namespace Torvane::UI

// Start: the start screen, shown after every reset and when the store closes, hidden when a
// run starts. Its logo rises in, it names the level that comes, and its finger swipes to show
// the steering gesture; its store button (bound to OnShowStore in the scene) opens the store.
#pragma once

#include "framework/Base.h"
#include "framework/ui/CanvasElement.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace Gulfway::UI {

class Start : public Torvane::UI::CanvasElement {
public:
    engine::Ref<Torvane::Core::Base> logo;
    engine::Ref<Torvane::Core::Base> finger;
    engine::Ref<engine::TextBase> levelText; ///< "LEVEL 3"

    void Subscribe() override;
    void Unsubscribe() override;
    /// Raises ShowStore, then hides this screen.
    void OnShowStore();

protected:
    void OnStartShowing() override;

private:
    void AnimateLogo();
    void AnimateFinger();
};

} // namespace Gulfway::UI

// PauseMenu: a pause button shown while a run is on, and the overlay it opens (resume, restart
// the level, back to the scene chooser). While paused no game time passes, so the run holds
// still, and the music fades out (and back in on resume); the overlay's own animations run in
// real time. Escape pauses and resumes too, in a scene where nothing else gives Escape a
// meaning (escapePauses).
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class GameManager;

namespace Gulfway::UI {

class PauseMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> pauseButton; ///< shown only while a run is on and not paused
    engine::Ref<engine::GameObject> overlay;     ///< shown while paused
    engine::Ref<GameManager> gameManager;        ///< what a restart resets
    bool escapePauses = true;

    void Pause();
    void Resume();
    /// Resumes and lays the level out again (the same level, from its start).
    void Restart();
    /// Resumes and opens the scene chooser.
    void OpenSceneChooser();
    [[nodiscard]] bool IsPaused() const { return _timeScaleBefore.has_value(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnGameEnded() { Resume(); }

private:
    void ShowOverlay(bool show);

    std::optional<float> _timeScaleBefore; // set while paused
};

} // namespace Gulfway::UI

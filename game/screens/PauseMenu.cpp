/*
 * Stops game time for the pause overlay and puts it back afterwards. The saved time scale doubles
 * as the paused flag: Pause fills it and Resume empties it. Restart, the scene chooser, the end of
 * a run and destruction all go through Resume, so time, music and overlay change together.
 */
#include "game/screens/PauseMenu.h"

#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/flow/GameManager.h"
#include "platform/audio/Music.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Gulfway::UI {

using Torvane::Events;

void PauseMenu::Awake() {
    Events::GamePreReset += {this, &PauseMenu::OnGameEnded};
    Events::GameFailed += {this, &PauseMenu::OnGameEnded};
    Events::GameSucceed += {this, &PauseMenu::OnGameEnded};
    ShowOverlay(false);
}

void PauseMenu::OnDestroy() {
    Events::GamePreReset -= {this, &PauseMenu::OnGameEnded};
    Events::GameFailed -= {this, &PauseMenu::OnGameEnded};
    Events::GameSucceed -= {this, &PauseMenu::OnGameEnded};
    Resume(); // a scene left while paused does not leave time stopped
}

void PauseMenu::Pause() {
    // Without the first test a second Pause would save the scale 0, and Resume would then leave
    // time stopped.
    if (IsPaused() || !GameManager::IsRunning()) return;
    // The scale need not be 1: a run paused in slow motion at 0.5 goes on at 0.5.
    _timeScaleBefore = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    engine::Music::SetPaused(true);
    ShowOverlay(true);
}

void PauseMenu::Resume() {
    // Callers need not check first, since a call while not paused changes nothing.
    if (!IsPaused()) return;
    // The saved value must be read before the reset below empties it.
    engine::Time::SetTimeScale(*_timeScaleBefore);
    _timeScaleBefore.reset();
    engine::Music::SetPaused(false);
    ShowOverlay(false);
}

void PauseMenu::Restart() {
    // Time has to run again before the new level is laid out.
    Resume();
    if (GameManager* manager = gameManager.Get()) manager->ResetGame();
}

void PauseMenu::OpenSceneChooser() {
    Resume();
    engine::SceneManager::LoadScene(names::MainScene);
}

void PauseMenu::Update() {
    if (escapePauses && engine::Input::GetKeyDown(engine::KeyCode::Escape)) IsPaused() ? Resume() : Pause();
    if (engine::GameObject* button = pauseButton.Get()) {
        const bool show = GameManager::IsRunning() && !IsPaused();
        // This comes after the Escape check, so the button follows a pause in the same frame, and
        // SetActive is called only on a change.
        if (button->ActiveSelf() != show) button->SetActive(show);
    }
}

void PauseMenu::ShowOverlay(bool show) {
    if (engine::GameObject* o = overlay.Get()) o->SetActive(show);
}

} // namespace Gulfway::UI

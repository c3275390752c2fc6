/*
 * Connects the in-game screen to the run events, writes the level numbers once per show and polls
 * the progress each frame. Every text and the bar may be unset.
 */
#include "game/screens/Game.h"

#include "framework/Events.h"
#include "game/flow/LevelsManager.h"

using Torvane::Events;
using Torvane::UI::CanvasElement;

namespace Gulfway::UI {

void Game::Subscribe() {
    Events::GameStart += {this, &CanvasElement::Show};
    Events::GameSucceed += {this, &CanvasElement::Hide};
    Events::GamePreReset += {this, &CanvasElement::Hide};
}

void Game::Unsubscribe() {
    Events::GameStart -= {this, &CanvasElement::Show};
    Events::GameSucceed -= {this, &CanvasElement::Hide};
    Events::GamePreReset -= {this, &CanvasElement::Hide};
}

void Game::OnStartShowing() {
    // The index counts from 0: index 4 reads as level 5 with 6 next.
    const int level = LevelsManager::GetCurrentLevelIndex();
    if (currentLevelText) currentLevelText->SetText(level + 1);
    if (nextLevelText) nextLevelText->SetText(level + 2);
    // Clears the fill left by the previous run; Update then takes over the bar.
    if (progressBar) progressBar->SetFillAmount(0);
}

void Game::Update() {
    if (progressBar) progressBar->SetFillAmount(progress ? progress() : LevelsManager::GetLevelProgress());
}

} // namespace Gulfway::UI

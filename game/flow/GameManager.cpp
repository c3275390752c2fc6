/*
 * Turns key presses, taps and flow events into the phases of a run, kept in three static flags.
 * Awake subscribes the handlers, and each phase change sets its flags before it raises its own
 * event, so listeners already read the new phase. A scene load resets to ready, a press starts the
 * run, the player's break-up or the finished level ends it, and a further press resets it.
 */
#include "game/flow/GameManager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "framework/Events.h"
#include "game/common/Names.h"
#include "game/common/UI.h"
#include "game/flow/LevelsManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/core/Debug.h"
#include "platform/core/FloatText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"

using Torvane::Events;

const char* PhaseName(GamePhase phase) {
    switch (phase) {
    case GamePhase::Ready:
        return "ready";
    case GamePhase::Running:
        return "running";
    case GamePhase::Failed:
        return "failed";
    case GamePhase::Succeeded:
        return "succeeded";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "ready";
}

void GameManager::Awake() {
    Events::SceneLoaded += {this, &GameManager::OnSceneLoaded};
    Events::PointerDown += {this, &GameManager::OnPointerDown};
    Events::PlayerBroken += {this, &GameManager::OnPlayerDied};
    Events::LevelFinished += {this, &GameManager::OnLevelFinished};
}

void GameManager::OnDestroy() {
    Events::SceneLoaded -= {this, &GameManager::OnSceneLoaded};
    Events::PointerDown -= {this, &GameManager::OnPointerDown};
    Events::PlayerBroken -= {this, &GameManager::OnPlayerDied};
    Events::LevelFinished -= {this, &GameManager::OnLevelFinished};
}

// With both keys pressed in one frame the reset runs first, so the frame ends with a started run;
// the other order would leave it in ready.
void GameManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::R)) ResetGame();
    if (engine::Input::GetKeyDown(engine::KeyCode::S)) StartGame();
}

void GameManager::StartGame() {
    engine::Debug::Log("START GAME");
    // The index is zero-based and already wrapped: with 20 levels, a stored 20 becomes 0 and is
    // reported as "1".
    engine::Analytics::GameStarted(std::to_string(Gulfway::LevelsManager::GetCurrentLevelIndex() + 1));
    isGameStarted = true;
    Events::GameStart.Call();
    SetStickManBool(animator::IsRunning, true);
}

void GameManager::ResetGame() {
    // One reset a frame, whatever asks for it (the R key and a tap together lay the level out once).
    const auto frame = engine::Time::FrameCount();
    // The optional is empty until the first reset, so that one passes whatever the frame count is.
    if (_lastResetFrame == frame) return;
    _lastResetFrame = frame;
    isGameStarted = false;
    isGameFailed = false;
    isGameSucceed = false;
    // LevelsManager reloads the level index on GamePreReset, so listeners of GamePostReset see the
    // level about to be played.
    Events::GamePreReset.Call();
    Events::GamePostReset.Call();
    SetStickManBool(animator::IsRunning, false);
    SetStickManBool(animator::IsLost, false);
    SetStickManBool(animator::IsWon, false);
}

void GameManager::FailGame() {
    // The score is read before GameFailed is raised, so no listener of that event can change the
    // text first.
    engine::Analytics::GameFinished(false, ReadTotalScore());
    isGameFailed = true;
    Events::GameFailed.Call();
    SetStickManBool(animator::IsRunning, false);
    SetStickManBool(animator::IsLost, true);
}

void GameManager::SucceedGame() {
    engine::Analytics::GameFinished(true, ReadTotalScore());
    isGameSucceed = true;
    Events::GameSucceed.Call();
}

// After a finished run one press only resets and a second starts; a press during a run does
// nothing.
void GameManager::OnPointerDown() {
    if (!isGameStarted)
        StartGame();
    else if (isGameFailed || isGameSucceed)
        ResetGame();
}

double GameManager::ReadTotalScore() {
    UI* ui = UI::In();
    const engine::RichText* label = ui ? ui->txtTotalScore.Get() : nullptr;
    if (!label) return 0; // a scene without a total (the course) reports none
    const std::string text = label ? label->GetText() : std::string();
    std::size_t b = 0, e = text.size();
    // isspace is undefined for negative char values, hence the cast.
    while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
        --e;
    if (b < e && text[b] == '+') ++b;
    double value = 0;
    const auto [ptr, ec] = engine::ParseFloat(text.data() + b, text.data() + e, value);
    // The whole trimmed text must be one finite number: " +12 " gives 12, while "12x" stops short
    // of the end and gives 0.
    if (b == e || ec != std::errc() || ptr != text.data() + e || !std::isfinite(value)) {
        engine::Debug::LogWarning("total score text \"" + text +
                                  "\" is not a number; reporting a score of 0");
        return 0;
    }
    return value;
}

void GameManager::SetStickManBool(const char* name, bool value) {
    engine::GameObject* stickMan = engine::GameObject::Find(names::StickMan);
    if (!stickMan) {
        engine::Debug::LogError(std::string("no active \"StickMan\" in the scene to set \"") + name +
                                "\" on");
        return;
    }
    engine::Animator* animator = stickMan->GetComponent<engine::Animator>();
    // An animator on the object itself wins over one on a child; with neither, the call does
    // nothing.
    if (!animator) animator = stickMan->GetComponentInChildren<engine::Animator>();
    if (animator) animator->SetBool(name, value);
}

// GameManager: the life cycle of a run (ready, running, failed, succeeded, and back to ready
// through a reset). The phase flags are process-wide statics every component reads; the
// handlers turn a press, the player's break-up and the level's finish into the flow's events,
// report each run to analytics and drive the stick-man's animator.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"

/// The phase of the game, derived from GameManager's three flags (the one reading every tool uses).
enum class GamePhase { Ready, Running, Failed, Succeeded };

/// "ready", "running", "failed" or "succeeded": the phase as reports write it.
[[nodiscard]] const char* PhaseName(GamePhase phase);

class GameManager : public engine::Component {
public:
    static inline bool isGameStarted = false;
    static inline bool isGameFailed = false;
    static inline bool isGameSucceed = false;

    [[nodiscard]] static bool IsGameStarted() { return isGameStarted; }
    [[nodiscard]] static bool IsGameFailed() { return isGameFailed; }
    [[nodiscard]] static bool IsGameSucceed() { return isGameSucceed; }
    /// Started and neither failed nor succeeded.
    [[nodiscard]] static bool IsRunning() { return isGameStarted && !isGameFailed && !isGameSucceed; }
    /// The flags as one phase (a failed run that also succeeded reads as failed, as the flow never does
    /// both).
    [[nodiscard]] static GamePhase Phase() {
        if (!isGameStarted) return GamePhase::Ready;
        if (isGameFailed) return GamePhase::Failed;
        if (isGameSucceed) return GamePhase::Succeeded;
        return GamePhase::Running;
    }

    void StartGame();
    void ResetGame();
    void FailGame();
    void SucceedGame();

    void OnSceneLoaded() { ResetGame(); }
    void OnPointerDown();
    void OnPlayerDied() { FailGame(); }
    void OnLevelFinished() { SucceedGame(); }

    void Awake() override;
    void OnDestroy() override;
    /// The R (reset) and S (start) keys, in that order, in any phase.
    void Update() override;

    /// The total-score text as a number: 0, with a warning naming the text, when it is not one.
    [[nodiscard]] static double ReadTotalScore();

private:
    static void SetStickManBool(const char* name, bool value);

    std::optional<std::uint64_t> _lastResetFrame; // the frame count of the last reset
};

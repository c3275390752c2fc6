// Player: carries the runner forward while a run is on, ends the run once when the runner
// breaks, and puts the runner back at the start on every reset, scheduling the level load
// for the next engine update (after every reset handler has run).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/Base.h"
#include "platform/core/Ref.h"
#include "platform/physics/Rigidbody.h"

/// What broke the runner, for the fail screen's line.
enum class BreakCause : std::uint8_t { Obstacle, Wall, Water, OffRoad };

class Player : public Torvane::Core::Base {
public:
    [[nodiscard]] static Player* GetInstance() { return _player.Get(); }

    float speed = 0; ///< world units per second along z (set in the scene)
    std::vector<engine::Ref<engine::Rigidbody>> brokenParts;

    /// Breaks the runner: raises PlayerBroken on the first call of a run only, which also
    /// decides the cause.
    void GameOver(BreakCause cause = BreakCause::Obstacle);
    void LateLoadMap();
    void OnGamePreReset();
    void OnGameStarted();
    [[nodiscard]] bool IsBroken() const { return _isBroken; }
    /// What broke the runner in this run (meaningful once IsBroken()).
    [[nodiscard]] BreakCause Cause() const { return _cause; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    /// Ends what the last run left running on the runner, its tower and effects, its timers and shots.
    void EndLastRun();

    static inline engine::Ref<Player> _player;
    std::vector<engine::Vector3> _brokenPartsLocalPositions;
    // Kept between resets, so a reset allocates nothing for the objects it walks.
    std::vector<engine::ObjectId> _tweenTargets;
    std::vector<engine::Ref<engine::GameObject>> _lent;
    std::vector<engine::GameObject*> _confetti; // only during a reset; kept for its room
    bool _isBroken = false;
    BreakCause _cause = BreakCause::Obstacle;
};

// Events: the hub of the game's named events, one static field per event, living for the
// whole process. Each event carries its field's name.
//
//   Events::GameStart += {this, &Player::OnGameStarted};   // in the creation step
//   Events::GameStart -= {this, &Player::OnGameStarted};   // in the destruction step
//   Events::GameStart.Call();
#pragma once

#include "framework/Event.h"

namespace Torvane {

struct Events {
    static inline Event<> ApplicationPaused{"ApplicationPaused"};
    static inline Event<> ApplicationResumed{"ApplicationResumed"};
    static inline Event<> SceneLoaded{"SceneLoaded"};
    static inline Event<> CoinCountChanged{"CoinCountChanged"};
    static inline Event<> GamePreReset{"GamePreReset"};
    static inline Event<> GamePostReset{"GamePostReset"};
    static inline Event<> GameStart{"GameStart"};
    static inline Event<> GameFailed{"GameFailed"};
    static inline Event<> GameSucceed{"GameSucceed"};
    static inline Event<> LevelFinished{"LevelFinished"};
    static inline Event<> PointerDown{"PointerDown"};
    static inline Event<> PointerUp{"PointerUp"};
    static inline Event<> ObstacleHitLayerChanger{"ObstacleHitLayerChanger"};
    static inline Event<> PlayerBroken{"PlayerBroken"};
    static inline Event<> SkinUnlockFailed{"SkinUnlockFailed"};
    static inline Event<int> BallSkinUnlocked{"BallSkinUnlocked"};
    static inline Event<int> HoleSkinUnlocked{"HoleSkinUnlocked"};
    static inline Event<int> BallSkinSelected{"BallSkinSelected"};
    static inline Event<int> HoleSkinSelected{"HoleSkinSelected"};
    static inline Event<> RequestClickSound{"RequestClickSound"};
    static inline Event<> ShowStore{"ShowStore"};
    static inline Event<> CloseStore{"CloseStore"};
};

} // namespace Torvane

// Names: the object, tag and pool names the runner's code finds things by, and the prefixes
// it parses; the scene content creates them under the same names.
#pragma once

namespace names {

/// The scene chooser, which lists every scene of the build.
inline constexpr const char* MainScene = "MainScene";

// Objects found by name.
inline constexpr const char* Hole = "Hole";
inline constexpr const char* Player = "Player";
inline constexpr const char* StickMan = "StickMan";
inline constexpr const char* GameOver = "GameOver";
inline constexpr const char* LevelLoader = "_LEVEL_LOADER";
inline constexpr const char* OrvoPlayer = "OrvoPlayer";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* Temp = "_TEMP_";
inline constexpr const char* Separator = "Separator";
inline constexpr const char* Bullets = "Bullets";
inline constexpr const char* Touchpad = "Touchpad";
inline constexpr const char* Effects = "Effects";                     ///< the ring effects on the runner
inline constexpr const char* Collector = "Collector";                 ///< the runner's pickup volume
inline constexpr const char* PositiveDownPoint = "PositiveDownPoint"; ///< where a floating "+1" starts
inline constexpr const char* PositiveUpPoint = "PositiveUpPoint";     ///< and where it rises to
inline constexpr const char* Cube = "Cube";                           ///< a collectible cube tile
inline constexpr const char* Confetti = "Confetti";                   ///< a multiplier section's burst
// Parts of a finish multiplier section the map loader fills in.
inline constexpr const char* Lanes = "Lanes";
inline constexpr const char* Other = "Other";
inline constexpr const char* Canvas10th = "Canvas10th";
/// A finish multiplier section is named this followed by its number (1 to 10).
inline constexpr const char* FinishMultiplierPrefix = "FinishMultiplier";

// Tags.
inline constexpr const char* ConfettiTag = "Confetti";
inline constexpr const char* FinalFinishTag = "FinalFinish";
inline constexpr const char* WaterBlockTag = "WaterBlock";

} // namespace names

namespace animator {

// The stick-man's animator parameters.
inline constexpr const char* IsRunning = "isRunning";
inline constexpr const char* IsLost = "isLost";
inline constexpr const char* IsWon = "isWon";

} // namespace animator

namespace pools {

inline constexpr const char* Cubes = "Cubes";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* WallStackHolders = "WallStackHolders";
inline constexpr const char* WaterBlocksHolder = "WaterBlocksHolder";
inline constexpr const char* Finish = "Finish";
inline constexpr const char* FinishMultipliers = "FinishMultipliers";
inline constexpr const char* FinishBlankHolders = "FinishBlankHolders";
inline constexpr const char* Separators = "Separators";
inline constexpr const char* SmallSeparators = "SmallSeparators";
inline constexpr const char* RoadBlocksHolder = "RoadBlocksHolder";
inline constexpr const char* FloatingPlusOneHolder = "FloatingPlusOneHolder";
inline constexpr const char* FloatingMinusHolder = "FloatingMinusHolder";
inline constexpr const char* CoinEffects = "CoinEffects";
inline constexpr const char* CubeParticles = "CubeParticles";

} // namespace pools

namespace keys {

/// The coin balance in the settings store.
inline constexpr const char* Coins = "Coins";
/// Whether the game's sounds play (1) or not (0).
inline constexpr const char* Sound = "Sound";
/// Whether the music plays (1) or not (0) while the sounds are on.
inline constexpr const char* Music = "Music";

} // namespace keys

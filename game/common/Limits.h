// Limits: the largest thing the outside may hand the game, written once. The game, the level
// tool, the loaders and the help texts read them from here, and an error that hits one names it.
//
// Each is sized from what the game plays at full frame rate: a level cannot lay tiles past the
// longest road (200 columns of four lanes), so a level larger than that is a mistake or an
// attack, never a level.
#pragma once

#include <cstdint>
#include <string>

namespace limits {

/// Level images: columns (steps along the road), rows (lanes) and pixels in all.
inline constexpr int LevelColumns = 256;
inline constexpr int LevelRows = 4;
inline constexpr int LevelPixels = LevelColumns * LevelRows;
/// A level image file, bytes (a shipped level is a few hundred).
inline constexpr std::uint64_t LevelFileBytes = std::uint64_t{64} * 1024;
/// Objects a level may make: one for each tile (a pixel that builds something), and the finish.
inline constexpr int LevelObjects = LevelPixels;
/// Level files one folder may hand in (twenty ship).
inline constexpr int LevelFiles = 1000;

/// A level of the hole or the course as a JSON file, bytes (a shipped one is a few kilobytes),
/// the entries it may list (obstacle sets, pieces) and how far along the road they may lie.
inline constexpr std::uint64_t DataLevelFileBytes = std::uint64_t{256} * 1024;
inline constexpr int DataLevelEntries = 1000;
inline constexpr float DataLevelLength = 5000;

/// The decor image a generated field is laid from (one block a pixel).
inline constexpr int DecorSide = 256;
inline constexpr int DecorPixels = 64 * 64;
inline constexpr std::uint64_t DecorFileBytes = std::uint64_t{256} * 1024;

/// A --script file, bytes.
inline constexpr std::uint64_t ScriptFileBytes = std::uint64_t{4} * 1024 * 1024;
/// A data file of the assets (the baked obstacle shapes, a few kilobytes), bytes, and the cubes
/// its shapes may hold in all (one object each when a shape is laid out).
inline constexpr std::uint64_t DataFileBytes = std::uint64_t{4} * 1024 * 1024;
inline constexpr int ShapeCubes = 100'000;

/// Frames one run of the executable may be asked for (--frames, --at-frame): 19 days at 60 a second.
inline constexpr long long Frames = 100'000'000;
/// Seeds: the game's random numbers take 32 bits.
inline constexpr long long Seed = 4'294'967'295LL;
/// --level and the stored progress.
inline constexpr long long Level = 1'000'000;
/// Seeds a playtest plays each level on, and frames a playtest run may take.
inline constexpr int PlaytestSeeds = 1000;
inline constexpr int PlaytestFrames = 10'000'000;

/// The level limits as the help texts print them, one line.
[[nodiscard]] inline std::string LevelLimitsText() {
    return "level images: at most " + std::to_string(LevelColumns) + " x " + std::to_string(LevelRows) +
           " pixels, " + std::to_string(LevelFileBytes) + " bytes and " + std::to_string(LevelObjects) +
           " tiles, with one finish\n";
}

} // namespace limits

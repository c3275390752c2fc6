// HoleLevelFile: a hole level as a designer writes it, one JSON file a level
// (assets/hole/levels/NNNN.json, played in name order): the obstacle sets in the order the
// road lays them, one every DistanceBetweenObstacles along it, the finish after the last:
//
//     {"name": "Warm-up",
//      "sets": [{"shape": "rows", "x": 1.5, "count": 5, "rows": 3, "bombs": [1.5], "bombZ": 1.1},
//               {"shape": "coins", "x": -2, "count": 8}, ...]}
//
// Shapes: rows (count, rows), block (w, d, h), pyramid (base), coins (count), crates (w, d, h),
// carousel (radius, count, layers, speed), wheel (y, spokes, length, speed). Bombs (x across,
// bombZ along) lie with the rows, blocks, pyramids and coins. Every error names the file, the
// entry and the field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/hole/HoleLook.h"
#include "platform/core/Template.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/Result.h"

namespace content::hole {

using Floats = std::vector<float>;

#define HOLE_SET_FIELDS(FIELD)                                                                               \
    FIELD(std::string, shape, {})                                                                            \
    FIELD(std::string, name, {}) /* the template's name; empty: made from the shape */                       \
    FIELD(float, x, RoadCentreX)                                                                             \
    FIELD(float, y, 0)                                                                                       \
    FIELD(int, count, 0)                                                                                     \
    FIELD(int, rows, 0)                                                                                      \
    FIELD(int, w, 0)                                                                                         \
    FIELD(int, d, 0)                                                                                         \
    FIELD(int, h, 0)                                                                                         \
    FIELD(int, base, 0)                                                                                      \
    FIELD(float, radius, 0)                                                                                  \
    FIELD(int, layers, 1)                                                                                    \
    FIELD(int, spokes, 0)                                                                                    \
    FIELD(int, length, 0)                                                                                    \
    FIELD(float, speed, 0)                                                                                   \
    FIELD(Floats, bombs, {})                                                                                 \
    FIELD(float, bombZ, 0)

struct HoleSet {
    ENGINE_JSON_RECORD(HOLE_SET_FIELDS)
};

using HoleSets = std::vector<HoleSet>;

#define HOLE_LEVEL_FIELDS(FIELD)                                                                             \
    FIELD(std::string, name, {})                                                                             \
    FIELD(HoleSets, sets, {})

struct HoleLevel {
    ENGINE_JSON_RECORD(HOLE_LEVEL_FIELDS)
};

/// Where the shipped level files lie inside the assets folder.
inline constexpr const char* LevelsFolder = "hole/levels";

/// The levels built into the game (the fallback when the level files cannot be read).
[[nodiscard]] std::vector<HoleLevel> BuiltInHoleLevels();

/// The level `text` describes; `file` names it in errors.
[[nodiscard]] engine::Result<HoleLevel> ParseHoleLevel(std::string_view text, std::string_view file);
/// The level a file holds (within the size limit of a level file).
[[nodiscard]] engine::Result<HoleLevel> ReadHoleLevel(const std::filesystem::path& file);

/// What keeps a well-formed level from playing as meant: no set, a set reaching into the
/// next one's stretch of road. One line each ("kind: message"), naming the set.
[[nodiscard]] std::vector<std::string> HoleLevelProblems(const HoleLevel& level);

/// The levels of a folder, in name order. A file that cannot be read or played is logged in
/// `skipped` and the built-in level of its slot plays instead (past them, it is left out).
[[nodiscard]] std::vector<HoleLevel> LoadHoleLevels(const std::filesystem::path& folder,
                                                    std::vector<std::string>& skipped);

/// The template a set spawns.
[[nodiscard]] engine::TemplateRef BuildSet(const std::shared_ptr<const HoleLook>& look, const HoleSet& set);

} // namespace content::hole

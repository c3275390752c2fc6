// LevelCheck: reads a runner level image the way the map loader will and reports what would
// go wrong before anyone plays it: colours that build nothing or something other than meant,
// enemy colours without a template, separators the steering cannot honour, a missing or
// doubled finish, tiles past the road's end, a height that is not four lanes, and files that
// are not PNG images or are too large to be a level.
//
// Places are given as a paint program shows them: the column is the pixel's x from the left
// edge and the lane its row from the top (lane 0 is the road's leftmost lane, x = -3), both
// counted from 0.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/Limits.h"
#include "platform/render/Texture.h"

namespace leveltool {

/// The largest level file and image the game plays (game/common/Limits.h).
inline constexpr std::uintmax_t MaxLevelFileBytes = limits::LevelFileBytes;
inline constexpr std::uint32_t MaxLevelColumns = limits::LevelColumns;
inline constexpr std::uint32_t MaxLevelRows = limits::LevelRows;

struct Finding {
    std::string severity; ///< "error" (the level is broken) or "warning" (worth a look)
    std::string kind;     ///< a stable name for scripts: "near-miss", "builds-nothing", ...
    int column = -1;      ///< pixel x, or -1 when the finding is about the whole image
    int lane = -1;        ///< pixel row from the top, or -1
    std::string message;  ///< one line naming the colour, the place and the fault

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("severity", severity);
        json.Field("kind", kind);
        json.Field("column", column);
        json.Field("lane", lane);
        json.Field("message", message);
    }
};

struct CheckReport {
    std::string file;
    int level = 0; ///< the level number the road was judged for (from the file name; 0 = none)
    int errors = 0;
    int warnings = 0;
    std::vector<Finding> findings;

    [[nodiscard]] bool Passed() const { return errors == 0; }

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("file", file);
        json.Field("level", level);
        json.Field("errors", errors);
        json.Field("warnings", warnings);
        json.Field("findings", findings);
    }
};

/// The level number a file name gives ("0007.png" is 7), or 0 when it starts with no digits.
[[nodiscard]] int LevelNumberOf(const std::filesystem::path& file);

/// Checks a decoded image; `levelNumber` picks the road length (0: the longer road of level 3 on).
[[nodiscard]] CheckReport CheckImage(const engine::Texture& image, std::string_view name, int levelNumber);

/// Reads and checks a file; a file that cannot be read as a level image gives one error.
/// `levelNumber` -1 takes the number from the file name (LevelNumberOf).
[[nodiscard]] CheckReport CheckFile(const std::filesystem::path& file, int levelNumber = -1);

/// Checks bytes as if read from `name` (the size limits and the PNG signature first).
[[nodiscard]] CheckReport CheckBytes(const std::vector<std::uint8_t>& bytes, std::string_view name,
                                     int levelNumber);

/// The report as the lines `check` prints: one per finding, then a summary line.
[[nodiscard]] std::string FormatReport(const CheckReport& report);

} // namespace leveltool

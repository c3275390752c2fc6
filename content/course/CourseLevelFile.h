// CourseLevelFile: a course level as a designer writes it, one JSON file a level
// (assets/course/levels/NNNN.json, played in name order):
//
//     {"name": "First steps",
//      "pieces": [{"kind": "Ground", "z": 0, "length": 40}, {"kind": "Finish", "z": 106}, ...]}
//
// A piece's kind is a PieceKind by name; z, x, length and value mean what they mean there
// (absent: 0). Every error names the file, the entry and the field.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "content/course/CourseLevels.h"
#include "platform/storage/Result.h"

namespace content::course {

/// Where the shipped level files lie inside the assets folder.
inline constexpr const char* LevelsFolder = "course/levels";

/// The level `text` describes; `file` names it in errors.
[[nodiscard]] engine::Result<CourseLevel> ParseCourseLevel(std::string_view text, std::string_view file);
/// The level a file holds (within the size limit of a level file).
[[nodiscard]] engine::Result<CourseLevel> ReadCourseLevel(const std::filesystem::path& file);

/// What keeps a well-formed level from being played to its end: no finish, grounds that
/// overlap, a gap no skill clears, a finish over a gap. One line each, naming the piece.
[[nodiscard]] std::vector<std::string> CourseLevelProblems(const CourseLevel& level);

/// Gaps longer than this cannot be crossed with both jumps and a dash.
inline constexpr float CrossableGap = 8;

/// The levels of a folder, in name order. A file that cannot be read or played is logged in
/// `skipped` and the built-in level of its slot plays instead (past them, it is left out).
[[nodiscard]] std::vector<CourseLevel> LoadCourseLevels(const std::filesystem::path& folder,
                                                        std::vector<std::string>& skipped);

} // namespace content::course

/*
 * Turns JSON text into a course level and judges whether the result can be played. Parsing checks
 * each piece by itself and stops at the first bad field, with a message naming the file, entry and
 * field. CourseLevelProblems then looks at the pieces together and collects everything it finds.
 * One table of kinds serves both directions: names to kinds when parsing, kinds to names in
 * messages. LoadCourseLevels hands both stages to the loader shared with other data levels.
 */
#include "content/course/CourseLevelFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "content/common/DataLevelKit.h"
#include "game/common/Limits.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonReader.h"
#include "platform/storage/JsonRecord.h"

namespace fs = std::filesystem;

namespace content::course {
namespace {

// Each row gives a type, a JSON field name and a default. The defaults meet the later checks: a
// missing kind is refused as unknown and a missing length is refused for a Ground, while a missing
// z or x means 0.
#define COURSE_PIECE_FIELDS(FIELD)                                                                           \
    FIELD(std::string, kind, {})                                                                             \
    FIELD(float, z, 0)                                                                                       \
    FIELD(float, x, 0)                                                                                       \
    FIELD(float, length, 0)                                                                                  \
    FIELD(float, value, 0)

struct PieceEntry {
    ENGINE_JSON_RECORD(COURSE_PIECE_FIELDS)
};

using PieceEntries = std::vector<PieceEntry>;

#define COURSE_LEVEL_FIELDS(FIELD)                                                                           \
    FIELD(std::string, name, {})                                                                             \
    FIELD(PieceEntries, pieces, {})

struct LevelEntry {
    ENGINE_JSON_RECORD(COURSE_LEVEL_FIELDS)
};

using K = PieceKind;
// The size must equal the number of rows. A larger one would leave rows with an empty name, which
// a piece without a kind would then match.
constexpr std::array<std::pair<std::string_view, PieceKind>, 23> kKinds{{
    {"Ground", K::Ground},
    {"CheckPoint", K::CheckPoint},
    {"Sprint", K::Sprint},
    {"Fuel", K::Fuel},
    {"Invert", K::Invert},
    {"SpeedZone", K::SpeedZone},
    {"JumpPad", K::JumpPad},
    {"Teleport", K::Teleport},
    {"Bouncer", K::Bouncer},
    {"Pendulum", K::Pendulum},
    {"Spawner", K::Spawner},
    {"Crate", K::Crate},
    {"LooseBox", K::LooseBox},
    {"PushMode", K::PushMode},
    {"SteepSlope", K::SteepSlope},
    {"Mover", K::Mover},
    {"JumpSwitch", K::JumpSwitch},
    {"DoubleJumpSwitch", K::DoubleJumpSwitch},
    {"DashSwitch", K::DashSwitch},
    {"JetpackSwitch", K::JetpackSwitch},
    {"SlowFallSwitch", K::SlowFallSwitch},
    {"AllSkillsSwitch", K::AllSkillsSwitch},
    {"Finish", K::Finish},
}};

// The match is exact, case included: "Ground" is found, "ground" is not.
std::optional<PieceKind> KindNamed(std::string_view name) {
    for (const auto& [known, kind] : kKinds)
        if (known == name) return kind;
    return std::nullopt;
}

// Gives, for example, "bridge.json: pieces[3].z". Entries count from 0, as in the JSON array.
std::string Where(std::string_view file, std::size_t entry, std::string_view field) {
    return std::string(file) + ": pieces[" + std::to_string(entry) + "]." + std::string(field);
}

std::string Number(float v) {
    char text[32];
    // Drops trailing zeros and keeps up to six significant digits, so 40 prints as "40" and 12.5
    // as "12.5".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Looks the kind up in reverse, giving for example "pieces[4] (Ground at z 30)". A kind missing
// from the table leaves just the index.
std::string PieceName(const std::vector<Piece>& pieces, std::size_t i) {
    for (const auto& [name, kind] : kKinds)
        if (kind == pieces[i].kind)
            return "pieces[" + std::to_string(i) + "] (" + std::string(name) + " at z " +
                   Number(pieces[i].z) + ")";
    return "pieces[" + std::to_string(i) + "]";
}

} // namespace

engine::Result<CourseLevel> ParseCourseLevel(std::string_view text, std::string_view file) {
    using R = engine::Result<CourseLevel>;
    engine::JsonReader json(text);
    LevelEntry entry;
    // Read only if the reader started well; the check below then reports an error from either
    // step.
    if (json.Ok()) json.ReadValue(entry);
    if (!json.Ok()) return R::Failure(std::string(file) + ": " + json.Error());
    if (entry.pieces.empty())
        return R::Failure(std::string(file) +
                          ": pieces: no piece (a level needs at least a ground and a finish)");
    // Checked before the reserve and the loop, so an oversized list costs no further work.
    if (entry.pieces.size() > static_cast<std::size_t>(limits::DataLevelEntries))
        return R::Failure(std::string(file) + ": pieces: " + std::to_string(entry.pieces.size()) +
                          " pieces; a level holds at most " + std::to_string(limits::DataLevelEntries));
    // A level without a name takes the file's: "levels/bridge.json" becomes "bridge".
    CourseLevel level{.name = entry.name.empty() ? fs::path(file).stem().string() : entry.name, .pieces = {}};
    level.pieces.reserve(entry.pieces.size());
    for (std::size_t i = 0; i < entry.pieces.size(); ++i) {
        const PieceEntry& e = entry.pieces[i];
        const auto kind = KindNamed(e.kind);
        if (!kind) return R::Failure(Where(file, i, "kind") + ": unknown kind \"" + e.kind + "\"");
        // Both ends are allowed: a piece may stand at exactly 0 or at the limit.
        if (e.z < 0 || e.z > limits::DataLevelLength)
            return R::Failure(Where(file, i, "z") + ": " + Number(e.z) + " is off the course (0 to " +
                              Number(limits::DataLevelLength) + ")");
        if (std::fabs(e.x) > TrackHalfWidth)
            return R::Failure(Where(file, i, "x") + ": " + Number(e.x) + " is off the track (-" +
                              Number(TrackHalfWidth) + " to " + Number(TrackHalfWidth) + ")");
        // Only these kinds have their length checked; for the others it is passed on as read. If
        // the limit were 100, a Ground at z 90 with length 20 would end at 110 and be refused.
        const bool spans = *kind == K::Ground || *kind == K::SpeedZone;
        if (spans && (e.length <= 0 || e.z + e.length > limits::DataLevelLength))
            return R::Failure(Where(file, i, "length") + ": " + Number(e.length) + " (a " + e.kind +
                              " needs a length above 0 that ends on the course)");
        // A teleport's value is a z on the course, so it may not be negative. The general check
        // below bounds only the size, which leaves negative values open to other kinds.
        if (*kind == K::Teleport && (e.value < 0 || e.value > limits::DataLevelLength))
            return R::Failure(Where(file, i, "value") + ": a teleport to z " + Number(e.value) +
                              " leaves the course");
        if (std::fabs(e.value) > limits::DataLevelLength)
            return R::Failure(Where(file, i, "value") + ": " + Number(e.value) + " is out of range");
        level.pieces.push_back({.kind = *kind, .z = e.z, .x = e.x, .length = e.length, .value = e.value});
    }
    return level;
}

engine::Result<CourseLevel> ReadCourseLevel(const fs::path& file) {
    // The size limit goes to the read itself, so an oversized file is turned away before any
    // parsing.
    auto bytes = engine::DataFiles::ReadFile(file, limits::DataLevelFileBytes);
    if (!bytes) return engine::Result<CourseLevel>::Failure(bytes.Error());
    const auto& data = bytes.Value();
    // The view points into the bytes held by this function, so they must stay alive until parsing
    // returns. The level keeps its own strings and nothing of the buffer.
    return ParseCourseLevel(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                            file.string());
}

// Returns one message per problem, and an empty list for a level that passes. Unlike parsing it
// goes on after a finding, so one call can report several.
std::vector<std::string> CourseLevelProblems(const CourseLevel& level) {
    std::vector<std::string> problems;
    const auto& pieces = level.pieces;
    // Holds indices rather than pieces, so sorting leaves the level's order alone and messages
    // still name the entry as the file numbers it.
    std::vector<std::size_t> grounds, finishes;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i].kind == K::Ground) grounds.push_back(i);
        if (pieces[i].kind == K::Finish) finishes.push_back(i);
    }
    if (finishes.empty()) problems.push_back("missing-finish: no Finish piece: the level cannot be won");
    // Only the second finish is named, even when there are more.
    if (finishes.size() > 1)
        problems.push_back("finishes: " + PieceName(pieces, finishes[1]) + " is a second finish");
    if (grounds.empty()) problems.push_back("no-ground: no Ground piece: nothing to run on");
    // The file may list grounds in any order; the checks below need them along z, so that
    // neighbours in the list are neighbours on the track.
    std::sort(grounds.begin(), grounds.end(),
              [&](std::size_t a, std::size_t b) { return pieces[a].z < pieces[b].z; });
    // The first ground has to begin at z 0; one that begins at 1 is already reported.
    if (!grounds.empty() && pieces[grounds.front()].z > 0)
        problems.push_back("no-start: the first ground, " + PieceName(pieces, grounds.front()) +
                           ", leaves the start over a gap");
    // Compares each ground with the one before it. After a ground from 0 to 30, one at 28
    // overlaps, one at 30 touches and passes, and one at 36 leaves a gap of 6, reported only if
    // that exceeds CrossableGap.
    for (std::size_t g = 1; g < grounds.size(); ++g) {
        const Piece& before = pieces[grounds[g - 1]];
        const Piece& after = pieces[grounds[g]];
        const float end = before.z + before.length;
        if (after.z < end)
            problems.push_back("overlap: " + PieceName(pieces, grounds[g]) + " overlaps " +
                               PieceName(pieces, grounds[g - 1]) + " (which runs to z " + Number(end) + ")");
        else if (after.z - end > CrossableGap)
            problems.push_back("gap: the gap from z " + Number(end) + " to " + PieceName(pieces, grounds[g]) +
                               " is " + Number(after.z - end) + " long; no skill clears more than " +
                               Number(CrossableGap));
    }
    for (std::size_t f : finishes) {
        const float z = pieces[f].z;
        // Both edges count as ground, so a finish at 30 passes on a ground from 0 to 30. With no
        // ground at all, each finish is reported here too.
        const bool onGround = std::any_of(grounds.begin(), grounds.end(), [&](std::size_t g) {
            return z >= pieces[g].z && z <= pieces[g].z + pieces[g].length;
        });
        if (!onGround)
            problems.push_back("finish-over-gap: " + PieceName(pieces, f) + " lies over no ground");
    }
    return problems;
}

// What counts as a valid course is decided by the reader and the checker passed here, so new rules
// belong in those two functions.
std::vector<CourseLevel> LoadCourseLevels(const fs::path& folder, std::vector<std::string>& skipped) {
    return LoadDataLevels(folder, BuiltInCourseLevels(), ReadCourseLevel, CourseLevelProblems, skipped);
}

} // namespace content::course

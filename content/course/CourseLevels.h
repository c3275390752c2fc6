// CourseLevels: the shipped obstacle-course levels as plain data, one list of pieces per
// level, laid out along +z on a track 6 wide (x from -3 to 3) whose top is y = 0. The scene
// builds them and the autoplay bot reads them (gaps, hazards) to plan its run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content::course {

enum class PieceKind : std::uint8_t {
    Ground,           ///< track from z to z + length (anything between grounds is a gap)
    CheckPoint,       ///< a checkpoint volume across the track at z
    Sprint,           ///< value: speed added for 4 s
    Fuel,             ///< value: fuel added
    Invert,           ///< value: seconds (the inversion only guards itself: steering is unchanged)
    SpeedZone,        ///< z to z + length, value: the zone's speed
    JumpPad,          ///< value: jump height
    Teleport,         ///< value: where it sends the character, z
    Bouncer,          ///< a bumper block at x
    Pendulum,         ///< a swinging bumper across the track
    Spawner,          ///< spawns a carryable crate at x
    Crate,            ///< a carryable loose crate at x
    LooseBox,         ///< a loose box to push at x
    PushMode,         ///< value: 1 = fixed-direction pushing from here on, 0 = force
    SteepSlope,       ///< a 60 degree ramp on the half of the track at x
    Mover,            ///< a block shuttling across the track, value: its speed
    JumpSwitch,       ///< value: 0 off, 1 on
    DoubleJumpSwitch, ///< value: 0 off, 1 on
    DashSwitch,       ///< value: 0 off, 1 on
    JetpackSwitch,    ///< value: 0 off, 1 on (a flag only: no flight)
    SlowFallSwitch,   ///< value: 0 off, 1 on (a flag only: no slow fall)
    AllSkillsSwitch,  ///< value: 0 off, 1 on
    Finish,           ///< the finish line at z: the level is won
};

struct Piece {
    PieceKind kind = PieceKind::Ground;
    float z = 0;
    float x = 0;
    float length = 0;
    float value = 0;
};

struct CourseLevel {
    std::string name;
    std::vector<Piece> pieces;
};

/// A stretch with no ground under the track.
struct Gap {
    float start = 0, end = 0;
    [[nodiscard]] float Length() const { return end - start; }
};

/// Width of the track and the x of its edges.
inline constexpr float TrackHalfWidth = 3;
/// Gaps longer than this need a dash on top of the jumps (a ground and an air jump clear
/// about 5 units at the running speed).
inline constexpr float DashGap = 4.5f;
/// The course character's running speed, units per second.
inline constexpr float CourseRunningSpeed = 6;

/// The levels built into the game (the fallback when the level files cannot be read).
[[nodiscard]] std::vector<CourseLevel> BuiltInCourseLevels();
/// The levels the scene plays, first to last: the built-in ones until UseCourseLevels.
[[nodiscard]] const std::vector<CourseLevel>& CourseLevels();
/// Plays `levels` from now on (the level files read at registration); an empty list keeps
/// the built-in levels.
void UseCourseLevels(std::vector<CourseLevel> levels);
/// Plays `level` in `slot` from the next reset on (a level file read again); a slot past the
/// list is ignored.
void UseCourseLevel(std::size_t slot, CourseLevel level);
/// The gaps of a level, in z order.
[[nodiscard]] std::vector<Gap> GapsOf(const CourseLevel& level);
/// The z of a level's finish line.
[[nodiscard]] float FinishOf(const CourseLevel& level);

} // namespace content::course

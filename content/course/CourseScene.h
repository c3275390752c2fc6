// The course scene: the kit's character on an obstacle course of three levels, followed by a
// chase camera (a top-down view on a key and a button), played with one thumb (gestures) or
// on-screen buttons and the keys of a desktop, with the help overlay's fuel read-out, the lives,
// and the shared start, in-game and succeed screens (the finish wins the run, the time against
// the level's par earns its stars, and the next tap lays out the next level).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"

namespace content::course {

inline constexpr const char* SceneName = "Course";

/// Registers the course scene under SceneName. With `watched` (the files behind the levels, in
/// order), a file that changes on disk is read again and played from the next reset.
void Register(std::vector<std::filesystem::path> watched = {});

/// What the course shows of its character right now (for the autoplay bot and reports).
struct CourseSnapshot {
    bool present = false;     ///< a course character exists
    int levelIndex = 0;       ///< the course level laid out (0-based)
    engine::Vector3 position; ///< the character's position
    bool grounded = false;    ///< the controller's ground check
    bool canControl = false;
    bool dashReady = false; ///< a dash would happen now
    bool airJumpLeft = false;
    float dashForce = 0; ///< the controller's DashForce
    int checkPointsReached = 0;
    int checkPointLoads = 0; ///< returns to a checkpoint (falls into the kill zone)
    int lives = 0;           ///< the run's lives left
    bool inReach = false;    ///< a carryable object is in reach
    std::string carriedItem; ///< name of what is carried, empty if nothing
    float runningSpeed = 0;
    float fuel = 0;
};
[[nodiscard]] CourseSnapshot ReadCourse();

} // namespace content::course

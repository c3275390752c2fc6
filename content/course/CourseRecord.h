// CourseRecord: the course character's part of the final-state report: where it is, whether
// it stands on ground, the checkpoints it reached (and its returns to them), the lives left and
// what it carries.
#pragma once

#include <string>

namespace content::course {

struct CourseRecord {
    bool present = false; ///< a course character exists (false in the other scenes)
    int level = 0;        ///< the course level laid out, 0-based
    float x = 0, y = 0, z = 0;
    bool grounded = false;
    int checkPointsReached = 0;
    int checkPointLoads = 0;
    int lives = 0;           ///< the run's lives left
    std::string carriedItem; ///< empty when nothing is carried
    float fuel = 0;

    template <class Json>
    void JsonFields(Json& json) {
        json.Field("present", present);
        json.Field("level", level);
        json.Field("x", x);
        json.Field("y", y);
        json.Field("z", z);
        json.Field("grounded", grounded);
        json.Field("checkPointsReached", checkPointsReached);
        json.Field("checkPointLoads", checkPointLoads);
        json.Field("lives", lives);
        json.Field("carriedItem", carriedItem);
        json.Field("fuel", fuel);
    }
};

/// The course character as it is now.
[[nodiscard]] CourseRecord ReadCourseRecord();

} // namespace content::course

// CourseRecord: the course character's part of the final-state report ("course"): where it is,
// whether it stands on ground, the checkpoints it reached (and its returns to them), the lives
// left and what it carries.
#pragma once

#include <string>

#include "platform/storage/JsonRecord.h"

namespace content::course {

#define COURSE_RECORD_FIELDS(FIELD)                                                                          \
    FIELD(bool, present, false) /* a course character exists (false in the other scenes) */                  \
    FIELD(int, level, 0)        /* the course level laid out, 0-based */                                     \
    FIELD(float, x, 0)                                                                                       \
    FIELD(float, y, 0)                                                                                       \
    FIELD(float, z, 0)                                                                                       \
    FIELD(bool, grounded, false)                                                                             \
    FIELD(int, checkPointsReached, 0)                                                                        \
    FIELD(int, checkPointLoads, 0)                                                                           \
    FIELD(int, lives, 0)                /* the run's lives left */                                           \
    FIELD(std::string, carriedItem, {}) /* empty when nothing is carried */                                  \
    FIELD(float, fuel, 0)

struct CourseRecord {
    ENGINE_JSON_RECORD(COURSE_RECORD_FIELDS)
};

/// The course character as it is now.
[[nodiscard]] CourseRecord ReadCourseRecord();

} // namespace content::course

/*
 * Copies the course snapshot field by field into the flat record the report stores.
 */
#include "content/course/CourseRecord.h"

#include "content/course/CourseScene.h"

namespace content::course {

CourseRecord ReadCourseRecord() {
    const content::course::CourseSnapshot s = content::course::ReadCourse();
    CourseRecord r;
    // With no character the record keeps its declared defaults, so present stays false and the
    // numbers stay zero.
    if (!s.present) return r;
    r.present = true;
    r.level = s.levelIndex;
    r.x = s.position.x;
    r.y = s.position.y;
    r.z = s.position.z;
    r.grounded = s.grounded;
    r.checkPointsReached = s.checkPointsReached;
    r.checkPointLoads = s.checkPointLoads;
    r.lives = s.lives;
    r.carriedItem = s.carriedItem;
    r.fuel = s.fuel;
    return r;
}

} // namespace content::course

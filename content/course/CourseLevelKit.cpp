/*
 * Turns one level file into findings: a file that cannot be read gives a single "unreadable"
 * entry, otherwise each playability problem becomes one, its text split at the first colon.
 */
#include "content/course/CourseLevelKit.h"

#include "content/course/CourseLevelFile.h"

namespace content::course {

Findings CourseLevelKit::FindingsOf(const std::filesystem::path& file) const {
    auto level = ReadCourseLevel(file);
    if (!level) return {DataLevelError("unreadable", level.Error())};
    Findings findings;
    for (const std::string& problem : CourseLevelProblems(level.Value())) {
        const auto colon = problem.find(": ");
        findings.push_back(
            DataLevelError(problem.substr(0, colon), file.string() + ": " + problem.substr(colon + 2)));
    }
    return findings;
}

} // namespace content::course

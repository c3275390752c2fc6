// libFuzzer target: a course level file (assets/course/levels/NNNN.json). Any text is read or
// refused naming the file; what is read lies on the course and can be checked.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/course/CourseLevelFile.h"
#include "game/common/Limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto level = content::course::ParseCourseLevel(
        std::string_view(reinterpret_cast<const char*>(data), size), "f.json");
    if (!level) {
        if (!level.Error().starts_with("f.json: ")) std::abort();
        return 0;
    }
    const auto& pieces = level.Value().pieces;
    if (pieces.empty() || pieces.size() > static_cast<std::size_t>(limits::DataLevelEntries)) std::abort();
    for (const auto& p : pieces)
        if (!(p.z >= 0 && p.z + p.length <= limits::DataLevelLength) || std::isnan(p.value)) std::abort();
    for (const auto& problem : content::course::CourseLevelProblems(level.Value()))
        if (problem.find(": ") == std::string::npos) std::abort();
    return 0;
}

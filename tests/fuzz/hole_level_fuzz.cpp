// libFuzzer target: a hole level file (assets/hole/levels/NNNN.json). Any text is read or
// refused naming the file; what is read keeps within the limits and can be checked.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/hole/HoleLevelFile.h"
#include "game/common/Limits.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto level =
        content::hole::ParseHoleLevel(std::string_view(reinterpret_cast<const char*>(data), size), "f.json");
    if (!level) {
        if (!level.Error().starts_with("f.json: ")) std::abort();
        return 0;
    }
    const auto& sets = level.Value().sets;
    if (sets.empty() || sets.size() > static_cast<std::size_t>(limits::DataLevelEntries)) std::abort();
    for (const auto& problem : content::hole::HoleLevelProblems(level.Value()))
        if (problem.find(": ") == std::string::npos) std::abort();
    return 0;
}

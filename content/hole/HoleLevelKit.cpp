/*
 * Turns one level file into findings for the level tool: a failed read gives a single "unreadable"
 * one, otherwise each problem gives its own.
 */
#include "content/hole/HoleLevelKit.h"

#include "content/hole/HoleLevelFile.h"

namespace content::hole {

Findings HoleLevelKit::FindingsOf(const std::filesystem::path& file) const {
    auto level = ReadHoleLevel(file);
    if (!level) return {DataLevelError("unreadable", level.Error())};
    Findings findings;
    for (const std::string& problem : HoleLevelProblems(level.Value())) {
        // Splits at the first ": ", so "overlap: sets[0] ..." yields the kind "overlap".
        const auto colon = problem.find(": ");
        findings.push_back(
            DataLevelError(problem.substr(0, colon), file.string() + ": " + problem.substr(colon + 2)));
    }
    return findings;
}

} // namespace content::hole

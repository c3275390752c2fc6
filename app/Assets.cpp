#include "app/Assets.h"

#include <cstdlib>
#include <system_error>

namespace stackrun {
namespace {

bool IsAssetsFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into a plain no instead of an
    // exception.
    return std::filesystem::is_directory(folder / "levels", ec);
}

} // namespace

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path FindAssets(const std::string& option, std::vector<std::string>& looked) {
    looked.clear();
    std::vector<std::filesystem::path> candidates;
    if (!option.empty()) {
        candidates.emplace_back(option); // named on the command line: nothing else is tried
    } else {
        // A set variable is a choice as the option is: a wrong one stops, never falls back quietly.
        if (const char* variable = std::getenv(AssetsVariable); variable && *variable)
            candidates.emplace_back(variable);
        else if (const std::filesystem::path self = ExecutablePath(); !self.empty())
            candidates.push_back(self.parent_path().parent_path() / "share" / "stackrun");
    }
    for (const auto& folder : candidates) {
        looked.push_back(folder.string());
        if (IsAssetsFolder(folder)) return std::filesystem::absolute(folder).lexically_normal();
    }
    return {};
}

} // namespace stackrun

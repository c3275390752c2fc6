// Assets: where the executable finds the shipped assets (level images and the like), whatever
// folder it is started from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stackrun {

/// The environment variable that names the assets folder.
inline constexpr const char* AssetsVariable = "STACKRUN_ASSETS";

/// The assets folder: `option` (--assets DIR) when given, else $STACKRUN_ASSETS when set, else
/// share/stackrun beside the executable's folder (the installed tree, and the build tree, which
/// links it to the sources). A folder counts when it holds "levels". Empty when the one tried
/// does not, with the place looked at in `looked`.
[[nodiscard]] std::filesystem::path FindAssets(const std::string& option, std::vector<std::string>& looked);

/// The running executable's own path (empty when the system does not say).
[[nodiscard]] std::filesystem::path ExecutablePath();

} // namespace stackrun

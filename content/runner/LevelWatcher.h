// LevelWatcher: with --watch, the runner's level images are watched by the shared
// LevelFileWatcher; one that changed is read and checked as the level tool checks it, and
// taken for the loader between a run's end and the reset that lays the next one out.
#pragma once

#include <filesystem>
#include <vector>

namespace content::runner {

/// Watches the files behind the loader's levels, in the same order (a scene object of the
/// scene being built).
void WatchLevelImages(const std::vector<std::filesystem::path>& files);

} // namespace content::runner

// A watched copy of shipped levels: the options of an in-process session that autoplays a
// folder of level files copied from the assets with --watch on, and rewriting one of them so
// that the watcher takes it for changed.
#pragma once

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <thread>

#include "app/GameApp.h"

namespace apptest {

/// Copies `names` from the assets' `shipped` folder into `dir`/levels and returns the options of a
/// headless, muted autoplay of `frames` frames that watches them, its progress under `dir`/data.
inline stackrun::Options WatchedCopy(const std::filesystem::path& dir, const char* shipped,
                                     std::initializer_list<const char*> names, int frames) {
    const std::filesystem::path levels = dir / "levels";
    std::filesystem::create_directories(levels);
    const std::filesystem::path from = std::filesystem::path(STACKRUN_SOURCE_DIR) / "assets" / shipped;
    for (const char* name : names)
        std::filesystem::copy_file(from / name, levels / name);
    stackrun::Options options;
    options.headless = true;
    options.mute = true;
    options.autoplay = true;
    options.runPictures = false;
    options.watch = true;
    options.frames = frames;
    options.levelsDir = levels.string();
    options.dataDir = (dir / "data").string();
    return options;
}

/// Rewrites `file` by `write()`, with a time the watcher cannot take for the old one's, and waits
/// out the watcher's look once a second.
template <class Write>
void RewriteForWatcher(const std::filesystem::path& file, Write write) {
    const auto before = std::filesystem::last_write_time(file);
    write();
    std::filesystem::last_write_time(file, before + std::chrono::seconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
}

} // namespace apptest

// LevelFileWatcher: with --watch, a game's level files are looked at once a second of real
// time; one that changed is read again by the game's own loader and held until a run ends,
// then laid in before the reset that lays the next run out, so a designer sees an edit without
// restarting. An edit that does not read or play is reported (with the loader's reason) and
// the old level stays.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace content {

class LevelFileWatcher final : public engine::Component {
public:
    /// Reads `file` again for its slot and holds the level; the reason it cannot be played,
    /// or empty once it is held.
    using Stage = std::function<std::string(const std::filesystem::path& file, std::size_t slot)>;
    /// Lays the held levels in (called between a run's end and the next reset).
    using Apply = std::function<void()>;

    /// The files behind the game's level slots, in slot order.
    void Watch(std::vector<std::filesystem::path> files, Stage stage, Apply apply);
    void Update() override;

private:
    struct Watched {
        std::filesystem::path file;
        std::filesystem::file_time_type time;
    };

    std::vector<Watched> _files;
    Stage _stage;
    Apply _apply;
    std::chrono::steady_clock::time_point _lastLook;
    bool _anyPending = false;
};

/// The files of `folder` that fill its first `slots` level slots (the watcher's list).
[[nodiscard]] std::vector<std::filesystem::path> WatchedDataLevelFiles(const std::filesystem::path& folder,
                                                                       std::size_t slots);

} // namespace content

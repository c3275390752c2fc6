/*
 * Polls the write times of a list of files and passes each changed one to the stage callback with
 * its index as the slot. A successful stage only sets a pending flag. The phase is tested on every
 * Update, apart from the one-second polling, and once a run has failed or succeeded a single apply
 * call covers all that was staged.
 */
#include "content/common/LevelFileWatcher.h"

#include <system_error>

#include "content/common/DataLevelKit.h"
#include "game/flow/GameManager.h"
#include "platform/core/Debug.h"

namespace content {
namespace {

constexpr auto kLookEvery = std::chrono::seconds(1);

} // namespace

void LevelFileWatcher::Watch(std::vector<std::filesystem::path> files, Stage stage, Apply apply) {
    _files.clear();
    for (auto& file : files) {
        // With an error code the call does not throw. A file missing now is kept with the minimum
        // time, so its later appearance counts as a change.
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(file, ec);
        _files.push_back({std::move(file), time});
    }
    _stage = std::move(stage);
    _apply = std::move(apply);
    // Starting the clock here puts the first look a full second after Watch.
    _lastLook = std::chrono::steady_clock::now();
}

void LevelFileWatcher::Update() {
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastLook >= kLookEvery && _stage) {
        _lastLook = now;
        for (std::size_t slot = 0; slot < _files.size(); ++slot) {
            Watched& watched = _files[slot];
            std::error_code ec;
            const auto time = std::filesystem::last_write_time(watched.file, ec);
            if (ec || time == watched.time) continue; // gone for a moment (an editor saving) or unchanged
            // The time is stored before staging, so a file that cannot be read is reported once
            // and tried again only after another write.
            watched.time = time;
            const std::string name = watched.file.filename().string();
            if (const std::string why = _stage(watched.file, slot); !why.empty()) {
                std::string line = "level " + name + " changed on disk but cannot be read (";
                line += why;
                line += "); the old level is kept";
                engine::Debug::LogError(line);
                continue;
            }
            _anyPending = true;
            engine::Debug::Log("level " + name + " changed on disk; it is laid out again at the next reset");
        }
    }
    // Laid in only after a run ends, so the run being played keeps the layout it began with.
    const GamePhase phase = GameManager::Phase();
    if (!_anyPending || (phase != GamePhase::Failed && phase != GamePhase::Succeeded)) return;
    if (_apply) _apply();
    _anyPending = false;
}

std::vector<std::filesystem::path> WatchedDataLevelFiles(const std::filesystem::path& folder,
                                                         std::size_t slots) {
    std::vector<std::filesystem::path> files = ListDataLevelFiles(folder);
    // Files past the last slot are dropped, so an index in the list is always a valid slot.
    if (files.size() > slots) files.resize(slots);
    return files;
}

} // namespace content

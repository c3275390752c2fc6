#include "content/runner/LevelWatcher.h"

#include <system_error>

#include "content/runner/LevelFiles.h"
#include "content/runner/levels/LevelCheck.h"
#include "game/common/Runner.h"
#include "game/flow/GameManager.h"
#include "game/level/LevelLoader.h"
#include "platform/core/Debug.h"

namespace content::runner {
namespace {

constexpr auto kLookEvery = std::chrono::seconds(1);

} // namespace

void LevelWatcher::Watch(std::vector<std::filesystem::path> files) {
    _files.clear();
    for (auto& file : files) {
        std::error_code ec;
        const auto time = std::filesystem::last_write_time(file, ec);
        _files.push_back({std::move(file), time, nullptr});
    }
    _lastLook = std::chrono::steady_clock::now();
}

void LevelWatcher::Look(Watched& watched, std::size_t index) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(watched.file, ec);
    if (ec || time == watched.time) return; // gone for a moment (an editor saving) or unchanged
    watched.time = time;
    const std::string name = watched.file.filename().string();
    // Read as a level at load is: a regular file within the limits, refused for what play cannot survive.
    auto decoded = ReadLevel(watched.file, static_cast<int>(index) + 1);
    if (!decoded) {
        engine::Debug::LogError("level " + name + " changed on disk but cannot be read (" + decoded.Error() +
                                "); the old level is kept");
        return;
    }
    const CheckReport check = CheckImage(*decoded.Value(), name, static_cast<int>(index) + 1);
    if (!check.Passed()) {
        std::string first;
        for (const auto& finding : check.findings)
            if (first.empty() && finding.severity == "error") first = finding.message;
        engine::Debug::LogError("level " + name + " changed on disk but does not pass check (" +
                                std::to_string(check.errors) + " errors; " + first +
                                "); the old level is kept");
        return;
    }
    watched.pending = std::move(decoded).Value();
    _anyPending = true;
    engine::Debug::Log("level " + name + " changed on disk; it is laid out again at the next reset");
}

void LevelWatcher::Update() {
    const auto now = std::chrono::steady_clock::now();
    if (now - _lastLook >= kLookEvery) {
        _lastLook = now;
        for (std::size_t i = 0; i < _files.size(); ++i)
            Look(_files[i], i);
    }
    // Taken only after a run ends, so the run being played keeps the layout it began with.
    const GamePhase phase = GameManager::Phase();
    if (!_anyPending || (phase != GamePhase::Failed && phase != GamePhase::Succeeded)) return;
    LevelLoader* loader = LevelLoader::_instance.Get();
    if (!loader) return;
    for (std::size_t i = 0; i < _files.size() && i < loader->levels.size(); ++i)
        if (_files[i].pending) loader->levels[i] = std::move(_files[i].pending);
    _anyPending = false;
}

} // namespace content::runner

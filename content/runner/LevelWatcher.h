// LevelWatcher: with --watch, the level images on disk are looked at once a second of real
// time; one that changed is checked as the level tool checks it, and taken for the loader
// between a run's end and the reset that lays the next one out, so a designer sees an edit at
// the next reset without restarting. An edit that does not decode or check is reported, and
// the old level stays.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace content::runner {

class LevelWatcher final : public engine::Component {
public:
    /// The files behind the loader's levels, in the same order.
    void Watch(std::vector<std::filesystem::path> files);
    void Update() override;

private:
    struct Watched {
        std::filesystem::path file;
        std::filesystem::file_time_type time;
        std::shared_ptr<const engine::Texture> pending; // checked, waiting for the run to end
    };
    void Look(Watched& watched, std::size_t index);

    std::vector<Watched> _files;
    std::chrono::steady_clock::time_point _lastLook;
    bool _anyPending = false;
};

} // namespace content::runner

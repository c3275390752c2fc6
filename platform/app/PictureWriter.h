// PictureWriter: draws (when handed a drawing), encodes as PNG and writes pictures on a thread of
// its own, at a low priority, so a game that takes pictures while it plays does not wait for the
// drawing, zlib or the disk, nor lose its core to them. Each file is written whole or not at all,
// and reported written only once it is. Nothing here logs from the worker: the outcomes are
// collected on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Texture.h"

namespace engine {

class PictureWriter {
public:
    struct Outcome {
        std::string path;
        std::string error; ///< empty: written
        [[nodiscard]] bool Written() const { return error.empty(); }
    };

    PictureWriter() = default;
    /// Finishes the writes still queued.
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    /// Makes a picture on the writer's thread; it may read nothing the caller goes on changing.
    using Drawing = std::function<std::shared_ptr<const Texture>()>;

    /// Queues `image` (nobody may change it afterwards) for `path`. Waits while `MaxQueued`
    /// pictures are already queued, so a fast caller cannot pile up memory.
    void Write(std::shared_ptr<const Texture> image, std::string path);
    /// Queues the picture `draw` makes for `path`, as Write(image, path) does; a drawing that
    /// fails (throws, or makes an empty picture) is reported as a write that failed.
    void Write(Drawing draw, std::string path);
    /// The writes finished since the last call, in the order they were queued.
    [[nodiscard]] std::vector<Outcome> TakeFinished();
    /// Waits until every queued write has finished.
    void WaitAll();
    [[nodiscard]] std::size_t Pending() const;

    static constexpr std::size_t MaxQueued = 4;

private:
    struct Job {
        Drawing draw;
        std::string path;
    };
    void Work();

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::deque<Job> _queue; // the front one is being written
    std::vector<Outcome> _finished;
    bool _stopping = false;
    std::thread _worker; // started with the first picture
};

} // namespace engine

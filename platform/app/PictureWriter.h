// PictureWriter: encodes pictures as PNG and writes them on a thread of its own, so a game that
// takes pictures while it plays does not wait for zlib and the disk. Each file is written whole
// or not at all, and reported written only once it is. Nothing here logs from the worker: the
// outcomes are collected on the caller's thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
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

    /// Queues `image` (nobody may change it afterwards) for `path`. Waits while `MaxQueued`
    /// pictures are already queued, so a fast caller cannot pile up memory.
    void Write(std::shared_ptr<const Texture> image, std::string path);
    /// The writes finished since the last call, in the order they were queued.
    [[nodiscard]] std::vector<Outcome> TakeFinished();
    /// Waits until every queued write has finished.
    void WaitAll();
    [[nodiscard]] std::size_t Pending() const;

    static constexpr std::size_t MaxQueued = 4;

private:
    struct Job {
        std::shared_ptr<const Texture> image;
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

#include "platform/app/PictureWriter.h"

#include "platform/app/Screenshot.h"

namespace engine {

PictureWriter::~PictureWriter() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    if (_worker.joinable()) _worker.join();
}

void PictureWriter::Write(std::shared_ptr<const Texture> image, std::string path) {
    std::unique_lock lock(_mutex);
    if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    _changed.wait(lock, [this] { return _queue.size() < MaxQueued; });
    _queue.push_back({std::move(image), std::move(path)});
    _changed.notify_all();
}

std::vector<PictureWriter::Outcome> PictureWriter::TakeFinished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

void PictureWriter::WaitAll() {
    std::unique_lock lock(_mutex);
    _changed.wait(lock, [this] { return _queue.empty(); });
}

std::size_t PictureWriter::Pending() const {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void PictureWriter::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Queued pictures are still written when stopping: the caller was told they would be.
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) return;
        const Job& job = _queue.front();
        lock.unlock();
        const Status saved = Screenshot::Save(*job.image, job.path);
        lock.lock();
        _finished.push_back({job.path, saved ? std::string() : saved.Error()});
        _queue.pop_front();
        _changed.notify_all();
    }
}

} // namespace engine

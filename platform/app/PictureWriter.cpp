#include "platform/app/PictureWriter.h"

#include <exception>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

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
    Write([image = std::move(image)] { return image; }, std::move(path));
}

void PictureWriter::Write(Drawing draw, std::string path) {
    std::unique_lock lock(_mutex);
    if (!_worker.joinable()) _worker = std::thread([this] { Work(); });
    _changed.wait(lock, [this] { return _queue.size() < MaxQueued; });
    _queue.push_back({std::move(draw), std::move(path)});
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

namespace {

// The lowest nice level, so that on a machine with few cores the frame loop keeps its own; the
// drawing's helper threads inherit it. (Not an idle-only policy: a busy machine would starve
// the pictures, and the game with them once their queue is full.) Best effort: a refusal
// leaves the usual priority.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

Status Make(const PictureWriter::Drawing& draw, const std::string& path) {
    std::shared_ptr<const Texture> image;
    try {
        image = draw ? draw() : nullptr;
    } catch (const std::exception& e) {
        return Status::Failure("'" + path + "': the picture could not be drawn (" + e.what() +
                               "); nothing written");
    }
    if (!image) return Status::Failure("'" + path + "': no picture was drawn; nothing written");
    return Screenshot::Save(*image, path);
}

} // namespace

void PictureWriter::Work() {
    LowerThisThreadsPriority();
    std::unique_lock lock(_mutex);
    for (;;) {
        // Queued pictures are still written when stopping: the caller was told they would be.
        _changed.wait(lock, [this] { return _stopping || !_queue.empty(); });
        if (_queue.empty()) return;
        const Job& job = _queue.front();
        lock.unlock();
        const Status saved = Make(job.draw, job.path);
        lock.lock();
        _finished.push_back({job.path, saved ? std::string() : saved.Error()});
        _queue.pop_front();
        _changed.notify_all();
    }
}

} // namespace engine

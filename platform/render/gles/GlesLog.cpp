/*
 * Routes messages by a pointer kept per thread: a living capture on the calling thread stores
 * them, and without one they go straight to Debug::Write.
 */
#include "platform/render/gles/GlesLog.h"

namespace engine {
namespace {
thread_local GlesLogCapture* capture = nullptr;
} // namespace

void GlesLog(LogLevel level, std::string message) {
    if (capture)
        capture->_entries.emplace_back(level, std::move(message));
    else
        Debug::Write(level, message);
}

GlesLogCapture::GlesLogCapture() {
    capture = this;
}

GlesLogCapture::~GlesLogCapture() {
    // A capture that is no longer the registered one leaves the pointer alone.
    if (capture == this) capture = nullptr;
}

void GlesLogCapture::Replay(const Entries& entries) {
    for (const auto& [level, message] : entries)
        Debug::Write(level, message);
}

} // namespace engine

#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FolderLock::FolderLock(const std::filesystem::path& folder)
    : _file(folder / FileName) {
    TryAgain();
}

FolderLock::~FolderLock() {
    if (_fd >= 0) ::close(_fd); // releases the lock
}

bool FolderLock::TryAgain() {
    if (_state == State::Held) return true;
    if (_fd < 0) {
        _fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        const int createError = errno;
        // A read-only folder may still hold the lock file of an earlier run; a read-only
        // descriptor locks as well.
        if (_fd < 0) _fd = ::open(_file.c_str(), O_RDONLY | O_CLOEXEC);
        if (_fd < 0) {
            // No file to fall back on says nothing: the reason is why it could not be made.
            const int error = errno == ENOENT ? createError : errno;
            _state = State::Unavailable;
            _reason = "cannot create the lock file '" + _file.string() + "': " + std::strerror(error);
            return false;
        }
    }
    if (::flock(_fd, LOCK_EX | LOCK_NB) == 0) {
        _state = State::Held;
        _reason.clear();
        return true;
    }
    const int error = errno;
    _state = error == EWOULDBLOCK ? State::Busy : State::Unavailable;
    _reason = error == EWOULDBLOCK
                  ? "another stackrun process is using '" + _file.parent_path().string() + "'"
                  : "cannot lock '" + _file.string() + "': " + std::strerror(error);
    return false;
}

} // namespace engine

// FolderLock: one process at a time writes a data folder. The lock is an advisory flock on a
// small file in the folder, so it goes with the process however that ends (a crash or a kill
// leaves no stale lock behind).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    /// Name of the lock file inside the folder.
    static constexpr const char* FileName = "settings.lock";

    enum class State {
        Held,       ///< this object holds the folder
        Busy,       ///< another process (or another store in this one) holds it
        Unavailable ///< no lock file can be made or opened (a read-only folder)
    };

    /// Tries once, without waiting.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    [[nodiscard]] State GetState() const { return _state; }
    [[nodiscard]] bool Held() const { return _state == State::Held; }
    /// Why the lock is not held, for log lines; empty when it is.
    [[nodiscard]] const std::string& Reason() const { return _reason; }
    /// Tries again (after Unavailable or Busy); true when held.
    bool TryAgain();

private:
    std::filesystem::path _file;
    int _fd = -1;
    State _state = State::Unavailable;
    std::string _reason;
};

} // namespace engine

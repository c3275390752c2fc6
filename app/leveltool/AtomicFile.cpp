/*
 * Writes through POSIX calls in a fixed order: write, fsync, close, rename. Renaming before the
 * flush could leave the target's name on incomplete data after a crash.
 */
#include "app/leveltool/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include <fcntl.h>  // open
#include <unistd.h> // write, fsync, close, getpid

namespace leveltool {

engine::Status WriteWhole(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // For "a.png" and process 42 this gives ".a.png.tmp42". The file stays in the target's folder
    // because a rename can't cross file systems.
    std::string tempName = path.filename().string();
    tempName.insert(0, 1, '.');
    tempName += ".tmp";
    tempName += std::to_string(::getpid());
    const std::filesystem::path temp = path.parent_path() / tempName;
    auto fail = [&](const char* what, int error) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return engine::Status::Failure(path.string() + ": cannot " + what + ": " + std::strerror(error));
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create a file there", errno);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from what is done; an interrupted
    // call is repeated.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so a full disk is reported instead.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        // Saved first, because close can overwrite errno.
        const int error = errno;
        ::close(fd);
        return fail("flush", error);
    }
    if (::close(fd) != 0) return fail("close", errno);
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return fail("replace", ec.value());
    return {};
}

engine::Status WriteWhole(const std::filesystem::path& path, std::string_view text) {
    return WriteWhole(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace leveltool

/*
 * Resolves, reads and writes files, and finds and creates the folder for per-user data. ReadData
 * passes the data folder to ReadInside, which has ResolveInside check the path and then gives the
 * resolved one to ReadFile. ReadFile and WriteFileAtomic themselves take a path as it stands, so a
 * caller that needs it confined must resolve it first. WriteFileAtomic and RemoveStaleTemporaries
 * are tied by the temporary name, \".tmp-\" and a process id: change it in both. No state is kept
 * between calls, and failures come back as results with a message.
 */
#include "platform/storage/DataFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <system_error>

#include "platform/core/Time.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Message text built by appending; GCC 12 misreports "literal" + std::string at -O2 (-Wrestrict).
std::string Join(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text += part;
    return text;
}

// Component-wise, so "/data2" is not taken to be inside "/data".
bool IsInside(const fs::path& folder, const fs::path& candidate) {
    auto f = folder.begin();
    auto c = candidate.begin();
    for (; f != folder.end(); ++f, ++c) {
        // An empty component comes last, as in "/data/", so skipping it does not put the two
        // iterators out of step.
        if (f->empty()) continue; // trailing separator of the folder
        if (c == candidate.end() || *f != *c) return false;
    }
    // Equal paths count as inside too; ResolveInside turns the folder itself away separately.
    return true;
}

} // namespace

Result<fs::path> DataFiles::ResolveInside(const fs::path& folder, const fs::path& path) {
    using R = Result<fs::path>;
    const std::string& text = path.native();
    if (text.empty()) return R::Failure("empty file name");
    // The system calls take C strings, which end at the first NUL, so the name opened would differ
    // from the name checked.
    if (text.find('\0') != std::string::npos) return R::Failure("file name contains a NUL byte");
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec) return R::Failure(Join({"folder '", folder.native(), "' cannot be resolved: ", ec.message()}));
    const fs::path joined = path.is_absolute() ? path : base / path;
    // Links are followed in the part that exists and the rest is normalised as text, so a missing
    // file still resolves. With base "/data" and no links, "a/../../etc/x" becomes "/etc/x" and is
    // refused below.
    const fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) return R::Failure(Join({"'", path.native(), "' cannot be resolved: ", ec.message()}));
    if (!IsInside(base, resolved) || resolved == base)
        return R::Failure(Join({"'", path.native(), "' lies outside the folder '", base.native(), "'"}));
    return resolved;
}

Result<std::vector<std::uint8_t>> DataFiles::ReadFile(const fs::path& path, std::size_t maxBytes) {
    using R = Result<std::vector<std::uint8_t>>;
    const std::string& name = path.native();
    // Opened first and judged by what was opened, so nothing swapped in after a look is read; a
    // pipe or device opened without blocking cannot hold the game up.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, because building the message may change errno.
        const int error = errno;
        if (error == ENOENT) return R::Failure(Join({"'", name, "': no such file"}));
        return R::Failure(Join({"'", name, "': cannot open: ", std::strerror(error)}));
    }
    // Closes the descriptor on every return below, errors included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return R::Failure(Join({"'", name, "': ", std::strerror(errno)}));
    // Opening a folder for reading succeeds on POSIX, so it has to be caught here.
    if (S_ISDIR(info.st_mode)) return R::Failure(Join({"'", name, "': not a regular file (a folder)"}));
    if (!S_ISREG(info.st_mode)) return R::Failure(Join({"'", name, "': not a regular file"}));
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    // Tested before the buffer is allocated; a file of exactly maxBytes still passes.
    if (size > maxBytes)
        return R::Failure(Join({"'", name, "': ", std::to_string(size), " bytes, more than the limit of ",
                                std::to_string(maxBytes)}));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    // A file that shrank while being read gives what was there; one that grew, no more than its size.
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before any byte was read, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return R::Failure(Join({"'", name, "': read error: ", std::strerror(errno)}));
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Cuts the buffer to what arrived: 100 bytes expected and an end of file after 60 leaves 60.
    // An empty file is a success with no bytes.
    bytes.resize(done);
    return bytes;
}

Result<std::vector<std::uint8_t>> DataFiles::ReadInside(const fs::path& folder, const fs::path& path,
                                                        std::size_t maxBytes) {
    auto resolved = ResolveInside(folder, path);
    if (!resolved) return Result<std::vector<std::uint8_t>>::Failure(resolved.Error());
    // Opens the resolved path, the one that was checked, not the path the caller gave.
    return ReadFile(resolved.Value(), maxBytes);
}

Result<std::vector<std::uint8_t>> DataFiles::ReadData(const fs::path& path, std::size_t maxBytes) {
    return ReadInside(Application::DataPath(), path, maxBytes);
}

Status DataFiles::WriteFileAtomic(const fs::path& path, std::span<const std::uint8_t> bytes) {
    fs::path temporary = path;
    // Beside the target, so both are on one file system, as rename requires. Process 4242 writes
    // "a.json" through "a.json.tmp-4242"; the name depends on path and process only, so writes of
    // one path within a process must not overlap.
    temporary += ".tmp-" + std::to_string(::getpid());
    // Takes the error as an argument, so errno is read before unlink can change it.
    auto fail = [&](std::string_view what, int error) {
        ::unlink(temporary.c_str());
        return Status::Failure(Join({"'", path.native(), "' could not be written (", what, ": ",
                                     std::strerror(error), "); nothing was written"}));
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("create", errno);
    // A write may take only part: of 10 bytes, 6 are accepted, done becomes 6 and the next turn
    // offers the other 4.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is reported in its place.
            const int error = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", error);
        }
        done += static_cast<std::size_t>(n);
    }
    // A file renamed into place before its bytes reach the disk can come back empty after a crash.
    if (::fsync(fd) != 0) {
        // Saved before close, which may set errno itself.
        const int error = errno;
        ::close(fd);
        return fail("flush", error);
    }
    // Some file systems report a delayed write error only on close, so it is checked before the
    // target is replaced.
    if (::close(fd) != 0) return fail("close", errno);
    // The step that makes the new content visible: until it succeeds, path still names the old
    // file.
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("rename", errno);
    return {};
}

std::size_t DataFiles::RemoveStaleTemporaries(const fs::path& folder, std::string_view only) {
    constexpr std::string_view marker = ".tmp-";
    std::size_t removed = 0;
    std::error_code ec;
    // A folder that cannot be opened or read further ends the loop without an exception, and the
    // count so far is returned.
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The last marker counts, since the file's own name may contain one: "a.tmp-1.tmp-77" is
        // the file "a.tmp-1" written by process 77.
        const auto at = name.rfind(marker);
        if (at == std::string::npos || at == 0 ||
            (!only.empty() && std::string_view(name).substr(0, at) != only))
            continue;
        const std::string_view digits = std::string_view(name).substr(at + marker.size());
        // Nine digits give at most 999999999, which fits a 32-bit pid, so the conversion below
        // cannot overflow.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists. A pid of 0 would
        // mean the caller's own process group, so it is skipped.
        const auto pid = static_cast<pid_t>(std::stol(std::string(digits)));
        // Only a process that is gone for certain; one of another user's answers EPERM.
        if (pid <= 0 || (::kill(pid, 0) == 0 || errno != ESRCH)) continue;
        // Separate from ec, so one file that cannot be removed does not end the loop; it is just
        // not counted.
        std::error_code removeError;
        std::error_code typeError;
        if (it->is_regular_file(typeError) && fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

Result<fs::path> DataFiles::DefaultPersistentFolder() {
    using R = Result<fs::path>;
    // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "stackrun";
    // An unset or empty HOME falls back to the user's entry in the password database.
    const char* home = std::getenv("HOME");
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        // getpwuid_r puts the strings of the entry in this buffer, so pw_dir must be copied before
        // the buffer goes out of scope. A return of 0 with found null means that the user has no
        // entry.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            homeDir = found->pw_dir;
    }
    if (homeDir.empty() || !fs::path(homeDir).is_absolute())
        return R::Failure("no home folder (HOME and XDG_DATA_HOME are unset)");
    return fs::path(homeDir) / ".local" / "share" / "stackrun";
}

Status DataFiles::EnsureFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return {};
    fs::create_directories(folder, ec);
    if (ec) return Status::Failure(Join({"cannot create folder '", folder.native(), "': ", ec.message()}));
    // Looks again at what is really there before reporting success.
    if (!fs::is_directory(folder, ec))
        return Status::Failure(Join({"'", folder.native(), "' is not a folder"}));
    return {};
}

} // namespace engine

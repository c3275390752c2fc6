/*
 * Finds out whether a display server is listening by connecting to the socket that the environment
 * names and closing it at once, without exchanging any data. Answers tries Wayland first, then
 * X11, and stops at the first that connects. The helpers return a bool and fill an error text that
 * has meaning only when they return false; Answers joins those texts into one reason.
 */
#include "platform/app/DisplayProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

constexpr int kTimeoutMs = 500; // a remote X server that does not answer in this time is not there

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool ConnectUnix(const std::string& path, bool abstractName, std::string& error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstractName ? 1 : 0; // Linux abstract sockets start with a NUL
    // The comparison leaves at least one byte spare, so a file path keeps a terminator from the
    // zeroed address.
    if (path.size() + offset >= sizeof address.sun_path) {
        error = "socket path too long";
        return false;
    }
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // The length covers just the bytes in use. In an abstract address every byte counts, so
    // including the trailing zeros would name a different socket.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    return ok;
}

bool ConnectTcp(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); rc != 0) {
        error = gai_strerror(rc);
        return false;
    }
    bool ok = false;
    // Tries the resolved addresses in turn until one connects. The sockets are non-blocking, so a
    // silent host costs at most kTimeoutMs for each address.
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int soError = 0;
            socklen_t len = sizeof soError;
            // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded.
            // On a timeout poll returns 0, soError stays 0 and the text becomes "no answer".
            ok = ::poll(&p, 1, kTimeoutMs) == 1 &&
                 ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) == 0 && soError == 0;
            if (!ok) error = soError ? std::strerror(soError) : "no answer";
        } else {
            error = std::strerror(errno);
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return ok;
}

// X11: "[host]:display[.screen]"; a local display listens on /tmp/.X11-unix/X<n> (and on the
// abstract socket of the same name), a remote one on TCP port 6000 + n.
bool XAnswers(const std::string& display, std::string& error) {
    // The last colon splits the name, so a host that contains colons stays whole. For example,
    // "box:10.0" gives host "box", number "10" and TCP port 6010.
    const auto colon = display.rfind(':');
    if (colon == std::string::npos) {
        error = "not a display name";
        return false;
    }
    std::string host = display.substr(0, colon);
    const std::string rest = display.substr(colon + 1);
    const std::string number = rest.substr(0, rest.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        error = "not a display name";
        return false;
    }
    if (host.rfind("unix", 0) == 0 || host.empty()) {
        const std::string socket = "/tmp/.X11-unix/X" + number;
        // When both attempts fail, the error that remains is the one from the abstract socket.
        return ConnectUnix(socket, false, error) || ConnectUnix(socket, true, error);
    }
    // The whole value is the path here, with the colon and the number included.
    if (host.front() == '/') return ConnectUnix(display, false, error); // a socket path (launchd style)
    return ConnectTcp(host, 6000 + std::atoi(number.c_str()), error);
}

// `display` must not be empty, because its first character is read; Answers skips empty values. A
// relative name is looked up in the runtime directory: "wayland-0" with /run/user/1000 gives
// /run/user/1000/wayland-0.
bool WaylandAnswers(const std::string& display, std::string& error) {
    if (display.front() == '/') return ConnectUnix(display, false, error);
    const std::string runtime = Env("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
        error = "XDG_RUNTIME_DIR is not set";
        return false;
    }
    return ConnectUnix(runtime + "/" + display, false, error);
}

} // namespace

bool DisplayProbe::Named() {
    return !Env("DISPLAY").empty() || !Env("WAYLAND_DISPLAY").empty();
}

bool DisplayProbe::Answers(std::string* why) {
    std::string reasons;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string value = Env(variable);
        if (value.empty()) continue;
        std::string error;
        const bool wayland = variable[0] == 'W';
        if (wayland ? WaylandAnswers(value, error) : XAnswers(value, error)) return true;
        if (!reasons.empty()) reasons += "; ";
        reasons.append(variable)
            .append("=")
            .append(value)
            .append(" does not answer (")
            .append(error)
            .append(")");
    }
    // Reached only when nothing connected. The text is empty if neither variable is set, and a
    // successful probe leaves `why` untouched.
    if (why) *why = reasons;
    return false;
}

} // namespace engine

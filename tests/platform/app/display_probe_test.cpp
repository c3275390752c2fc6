// The display probe: a display variable counts only when a server answers on its socket.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/app/DisplayProbe.h"
#include "tests/platform/storage/TempFolder.h"

using engine::DisplayProbe;

namespace {

// Sets the display variables for one test and puts them back after.
class DisplayEnvironment {
public:
    DisplayEnvironment(const char* x, const char* wayland) {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
            const char* v = std::getenv(name);
            _saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        Set("DISPLAY", x);
        Set("WAYLAND_DISPLAY", wayland);
    }
    ~DisplayEnvironment() {
        for (const auto& [name, value] : _saved)
            Set(name, value ? value->c_str() : nullptr);
    }

private:
    static void Set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

TEST(DisplayProbe, AVariableCountsOnlyWhenAServerAnswers) {
    {
        DisplayEnvironment none(nullptr, nullptr);
        EXPECT_FALSE(DisplayProbe::Named());
        EXPECT_FALSE(DisplayProbe::Answers());
    }
    for (const char* stale : {":77", "unix:78.0", "not a display"}) {
        DisplayEnvironment env(stale, nullptr);
        std::string why;
        EXPECT_TRUE(DisplayProbe::Named());
        EXPECT_FALSE(DisplayProbe::Answers(&why)) << stale;
        EXPECT_NE(why.find(std::string("DISPLAY=") + stale + " does not answer"), std::string::npos) << why;
    }
    // A listening socket stands for a server (X names a socket path as "PATH:N").
    enginetest::TempFolder folder;
    const std::string path = (folder / "x:0").string();
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    {
        DisplayEnvironment env(path.c_str(), nullptr);
        EXPECT_TRUE(DisplayProbe::Answers());
    }
    {
        DisplayEnvironment env(":77", path.c_str()); // Wayland by absolute path wins
        EXPECT_TRUE(DisplayProbe::Answers());
    }
    close(server);
}

} // namespace

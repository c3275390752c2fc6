// SmallDisk: a tiny tmpfs mounted on a fresh folder, to run the game on a full disk or a
// read-only one. Mounting needs root; tests skip when it is refused.
#pragma once

#include <stdlib.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace enginetest {

class SmallDisk {
public:
    /// `bytes` of space, on a fresh folder named after `name`.
    explicit SmallDisk(const std::string& name, std::size_t bytes = std::size_t{64} * 1024) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("stackrun-" + name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) return;
        _path = pattern;
        const std::string data = "size=" + std::to_string(bytes);
        _mounted = ::mount("tmpfs", _path.c_str(), "tmpfs", 0, data.c_str()) == 0;
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_path.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    [[nodiscard]] bool Mounted() const { return _mounted; }
    [[nodiscard]] const std::string& Path() const { return _path; }

    /// Takes every free byte with one file (removed again by Free).
    void Fill() {
        std::ofstream out(_path + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    void Free() { std::filesystem::remove(_path + "/filler"); }
    /// Remounts read-only (or back to writable).
    [[nodiscard]] bool SetReadOnly(bool readOnly) {
        return ::mount("tmpfs", _path.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), nullptr) ==
               0;
    }

private:
    std::string _path;
    bool _mounted = false;
};

} // namespace enginetest

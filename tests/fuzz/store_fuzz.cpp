// libFuzzer target: the settings store's file. Any bytes as "settings.db" are read, or opened
// (a damaged file set aside, a fresh one made), or refused with a message; never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Debug.h"
#include "platform/storage/SqliteSettingsBackend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("stackrun-store-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "settings.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::LogCapture quiet;
    const auto read = engine::SqliteSettingsBackend::ReadValues(file);
    if (!read && read.Error().empty()) std::abort();
    const auto opened = engine::SqliteSettingsBackend::Open(file);
    if (opened) {
        (void)opened.Value()->Write("key", engine::SettingValue(1));
        (void)opened.Value()->LoadAll();
    } else if (opened.Error().empty()) {
        std::abort();
    }
    return 0;
}

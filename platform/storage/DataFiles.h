// DataFiles: the game's folders and the files inside them.
//
// Two folders matter: the read-only data folder (Application::DataPath(), level images and
// other assets) and the per-user persistent folder (settings, analytics outbox). Files are
// opened only through paths checked to stay inside their folder: a relative path is taken
// from the folder, an absolute one must already point inside it, and both are resolved
// (symbolic links and "..") before they are compared, so "../x", "/etc/x" or a link leading
// out of the folder are refused with an error, never opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Result.h"

namespace engine {

class DataFiles {
public:
    /// Largest file Read* will load, bytes (a guard against unbounded allocation).
    static constexpr std::size_t DefaultMaxBytes = std::size_t{64} * 1024 * 1024;

    /// `path` (relative to `folder`, or absolute) resolved, if it stays inside `folder`.
    /// The file need not exist.
    [[nodiscard]] static Result<std::filesystem::path> ResolveInside(const std::filesystem::path& folder,
                                                                     const std::filesystem::path& path);

    /// The whole file at `path` inside `folder`.
    [[nodiscard]] static Result<std::vector<std::uint8_t>> ReadInside(const std::filesystem::path& folder,
                                                                      const std::filesystem::path& path,
                                                                      std::size_t maxBytes = DefaultMaxBytes);
    /// The whole file at `path` inside the data folder (Application::DataPath()); a path that
    /// already starts with the data folder ("<data>/KPX/BlackStatic.png") is accepted as it stands.
    [[nodiscard]] static Result<std::vector<std::uint8_t>> ReadData(const std::filesystem::path& path,
                                                                    std::size_t maxBytes = DefaultMaxBytes);
    /// Any file, by its own path (for paths the user gave on the command line).
    [[nodiscard]] static Result<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path,
                                                                    std::size_t maxBytes = DefaultMaxBytes);

    /// Writes `bytes` to `path` whole or not at all: into a temporary file beside it, flushed to
    /// the disk, then renamed over `path`. On any failure (full disk, read-only folder) `path`
    /// keeps what it held, the temporary file is removed and the error says what failed.
    [[nodiscard]] static Status WriteFileAtomic(const std::filesystem::path& path,
                                                std::span<const std::uint8_t> bytes);

    /// Removes what WriteFileAtomic leaves in `folder` when its process is killed mid-write (a
    /// "NAME.tmp-PID" whose process is gone; with `name`, only that file's); a live process's are
    /// left alone. Returns how many.
    static std::size_t RemoveStaleTemporaries(const std::filesystem::path& folder,
                                              std::string_view name = {});

    /// The platform's per-user data folder for the game: $XDG_DATA_HOME/stackrun when
    /// XDG_DATA_HOME is an absolute path, else $HOME/.local/share/stackrun. Not created.
    [[nodiscard]] static Result<std::filesystem::path> DefaultPersistentFolder();
    /// Creates `folder` and its parents when missing.
    [[nodiscard]] static Status EnsureFolder(const std::filesystem::path& folder);
};

} // namespace engine

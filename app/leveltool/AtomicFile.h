// AtomicFile: writes a file whole or not at all. The bytes go to a temporary file beside the
// target, are flushed to the disk, and the temporary file then replaces the target in one
// rename; on any failure the target is left as it was and the temporary file is removed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "platform/storage/Result.h"

namespace leveltool {

/// Replaces `path` with `bytes`; the error names the file and the reason.
[[nodiscard]] engine::Status WriteWhole(const std::filesystem::path& path,
                                        std::span<const std::uint8_t> bytes);
/// The same for text.
[[nodiscard]] engine::Status WriteWhole(const std::filesystem::path& path, std::string_view text);

} // namespace leveltool

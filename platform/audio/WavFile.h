// WavFile: RIFF/WAVE files of 16-bit PCM, mono or stereo, read into clips and written from them.
//
// Reading refuses anything else with an error naming the source and the reason (not RIFF/WAVE,
// another sample format, a truncated chunk, no "fmt " or "data" chunk). Chunks it does not
// know are skipped; a trailing partial sample frame is dropped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/storage/Result.h"

namespace engine {

class WavFile {
public:
    /// A clip named `name` from the bytes of a WAV file.
    [[nodiscard]] static Result<AudioClipPtr> Decode(std::span<const std::uint8_t> bytes,
                                                     std::string_view name);
    /// Reads and decodes the file at `path` (the clip is named after the file's stem).
    [[nodiscard]] static Result<AudioClipPtr> ReadFile(const std::filesystem::path& path);
    /// The clip as a 16-bit PCM WAV file image.
    [[nodiscard]] static std::vector<std::uint8_t> Encode(const AudioClip& clip);
    /// Written whole or not at all (an earlier file stays as it was).
    [[nodiscard]] static Status WriteFile(const AudioClip& clip, const std::filesystem::path& path);
};

} // namespace engine

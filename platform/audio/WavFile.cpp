/*
 * Converts between clips and the bytes of a RIFF/WAVE file, putting each number together byte by
 * byte in little-endian order so the host's own order does not matter. Decode walks the chunks
 * after the 12-byte header, takes the layout from "fmt " and returns as soon as it has copied
 * "data", so "fmt " has to come first and what follows the samples is not looked at. ReadFile and
 * WriteFile put Decode and Encode behind DataFiles and turn its errors into their own.
 */
#include "platform/audio/WavFile.h"

#include <cstring>

#include "platform/storage/DataFiles.h"

namespace engine {

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

} // namespace

Result<AudioClipPtr> WavFile::Decode(std::span<const std::uint8_t> bytes, std::string_view name) {
    const std::string where = "WAV '" + std::string(name) + "': ";
    auto fail = [&](const std::string& why) { return Result<AudioClipPtr>::Failure(where + why); };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    int channels = 0, rate = 0;
    std::size_t at = 12;
    while (bytes.size() - at >= 8) {
        const std::uint8_t* header = bytes.data() + at;
        const std::size_t size = U32(header + 4);
        const std::size_t body = at + 8;
        const std::size_t left = bytes.size() - body;
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16 || size > left) return fail("truncated \"fmt \" chunk");
            const std::uint8_t* f = bytes.data() + body;
            std::uint16_t format = U16(f);
            // The extensible form has its real format in the first two bytes of the sub-format
            // GUID, at offset 24, hence the 26 bytes needed. A shorter chunk keeps 0xFFFE and is
            // refused as not PCM below.
            if (format == kFormatExtensible && size >= 26)
                format = U16(f + 24); // sub-format GUID starts there
            channels = U16(f + 2);
            // A stored rate too big for an int turns negative here and is caught by the range test
            // below.
            rate = static_cast<int>(U32(f + 4));
            const int bits = U16(f + 14);
            if (format != kFormatPcm) return fail("sample format " + std::to_string(format) + " is not PCM");
            if (bits != 16) return fail(std::to_string(bits) + "-bit samples (only 16-bit PCM is read)");
            if (channels != 1 && channels != 2)
                return fail(std::to_string(channels) + " channels (mono or stereo only)");
            if (rate <= 0 || rate > 384000)
                return fail("sample rate " + std::to_string(rate) + " Hz is out of range");
            // One frame is 2 bytes per channel, so 2 for mono and 4 for stereo; the sample copy
            // below relies on frames packed this way.
            if (U16(f + 12) != channels * 2) return fail("inconsistent block alignment");
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            if (!haveFormat) return fail("\"data\" chunk before \"fmt \"");
            if (size > left)
                return fail("truncated (the data chunk claims " + std::to_string(size) + " bytes, " +
                            std::to_string(left) + " are there)");
            // Only whole frames count: 10 bytes of stereo give 2 frames, so 4 samples are read and
            // the last 2 bytes are left out.
            const std::size_t frames = size / (2 * static_cast<std::size_t>(channels));
            std::vector<std::int16_t> samples(frames * static_cast<std::size_t>(channels));
            const std::uint8_t* d = bytes.data() + body;
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(U16(d + 2 * i));
            return AudioClipPtr(
                std::make_shared<AudioClip>(std::string(name), rate, channels, std::move(samples)));
        }
        if (size > left) break;
        at = body + size + (size & 1); // chunks are padded to an even size
    }
    return fail(haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

Result<AudioClipPtr> WavFile::ReadFile(const std::filesystem::path& path) {
    auto bytes = DataFiles::ReadFile(path);
    if (!bytes) return Result<AudioClipPtr>::Failure("WAV " + bytes.Error());
    auto clip = Decode(bytes.Value(), path.stem().string());
    if (!clip) return Result<AudioClipPtr>::Failure(clip.Error() + " (" + path.string() + ")");
    return clip;
}

std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip) {
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.Channels());
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The size counts what comes after the first 8 bytes: 4 for "WAVE", 24 for the "fmt " chunk
    // and 8 for the data header make 36. One second of mono at 22050 Hz has 44100 data bytes, so
    // 44136 is written here.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, kFormatPcm);
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second, then bytes per frame: mono at 22050 Hz gives 44100 and 2.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // Two bytes per sample make the data size even, so no padding byte has to follow.
    for (std::int16_t s : clip.Samples())
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

Status WavFile::WriteFile(const AudioClip& clip, const std::filesystem::path& path) {
    const auto written = DataFiles::WriteFileAtomic(path, Encode(clip));
    if (!written) return Status::Failure("WAV " + written.Error());
    return {};
}

} // namespace engine

/*
 * Turns a folder of PNG files into playable levels, reporting problems as text. LoadLevelFolder
 * lists the candidates and passes each through ReadLevel, DecodeLevel and LevelRefusal, which
 * check the file size, then the image's dimensions, then its tiles, so that costly work is done
 * only on input that passed the cheaper test. A failure travels back as a Result, and the folder
 * loader adds its message to `skipped` and goes on with the next file.
 */
#include "content/runner/LevelFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <system_error>

#include "content/runner/levels/LevelSource.h"
#include "game/common/Limits.h"
#include "game/common/Runner.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/PngDecoder.h"

namespace content::runner {
namespace {

namespace fs = std::filesystem;

bool IsPngName(const fs::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold in a non-ASCII name.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

std::string ZText(float z) {
    char text[24];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(z));
    return text;
}

} // namespace

std::vector<fs::path> ListLevelFiles(const fs::path& folder, std::vector<std::string>& skipped) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code the constructor reports a missing or unreadable folder instead of
    // throwing.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        skipped.push_back(folder.string() + ": cannot be listed: " + ec.message());
        return files;
    }
    // A failed increment sets `ec` and turns the iterator into the end one, so the loop stops; the
    // check after it reports this, and the files found so far are kept.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& path = it->path();
        if (!IsPngName(path)) continue;
        std::error_code statusError;
        // Follows links, so a link to a regular file counts as one, while a link loop comes back
        // as an error.
        const fs::file_status status = fs::status(path, statusError);
        if (statusError)
            skipped.push_back(path.string() + ": cannot be read: " + statusError.message());
        else if (fs::is_directory(status))
            skipped.push_back(path.string() + ": a folder, not a level image");
        else if (!fs::is_regular_file(status))
            skipped.push_back(path.string() + ": not a regular file");
        else
            files.push_back(path);
    }
    if (ec) skipped.push_back(folder.string() + ": listing stopped: " + ec.message());
    // Directory order is unspecified, and the order here decides level numbers. The comparison is
    // by characters, so "level10.png" comes before "level2.png".
    std::sort(files.begin(), files.end());
    return files;
}

engine::PngLimits LevelPngLimits() {
    return {.maxWidth = static_cast<std::uint32_t>(limits::LevelColumns),
            .maxHeight = static_cast<std::uint32_t>(limits::LevelRows),
            .maxPixels = static_cast<std::uint64_t>(limits::LevelPixels)};
}

std::string LevelRefusal(const engine::Texture& image, int levelNumber) {
    const int W = image.Width(), H = image.Height();
    // Checked here too, since a caller may pass an image that was not decoded under
    // LevelPngLimits. The product is widened first so that it cannot overflow an int.
    if (W > limits::LevelColumns || H > limits::LevelRows ||
        static_cast<long long>(W) * H > limits::LevelPixels)
        return std::to_string(W) + " x " + std::to_string(H) + " pixels; a level is at most " +
               std::to_string(limits::LevelColumns) + " x " + std::to_string(limits::LevelRows);
    if (H != LevelTiles::LaneCount)
        return std::to_string(H) + " pixels high; a level has one row for each of its " +
               std::to_string(LevelTiles::LaneCount) + " lanes";
    // Level numbers below 1 are judged as level 1, here and in the message.
    const float roadEnd = LevelTiles::RoadEndZ(std::max(levelNumber, 1));
    const auto& walls = WallStackColors();
    // -1 stands for "none found" in both columns.
    int finishes = 0, objects = 0, finishColumn = -1, pastRoad = -1;
    // Columns form the outer loop, so `pastRoad` ends up as the first offending column.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            const LevelTiles::TileKind kind = LevelTiles::Classify(image.GetPixel(x, y), walls);
            if (kind == LevelTiles::TileKind::Nothing) continue;
            // The finish counts as an object too.
            ++objects;
            if (kind == LevelTiles::TileKind::Finish) {
                ++finishes;
                // The finish is left out of the test below because its far end, not its column's
                // start, must fit on the road; that is checked after the loop.
                finishColumn = x;
            } else if (pastRoad < 0 && static_cast<float>(x) * ::runner::ColumnLength > roadEnd) {
                pastRoad = x;
            }
        }
    const std::string road = "the road's end at z = " + ZText(roadEnd) + " (level " +
                             std::to_string(std::max(levelNumber, 1)) + ")";
    // Both finish counts must be ruled out before `finishColumn` is used: it is -1 with no finish
    // and merely the last one found with several.
    if (finishes == 0) return "no finish: the run could never be won";
    if (finishes > 1) return std::to_string(finishes) + " finish pixels; a level has one";
    if (objects > limits::LevelObjects)
        return std::to_string(objects) + " tiles; a level makes at most " +
               std::to_string(limits::LevelObjects);
    if (LevelTiles::FinishEndZ(finishColumn) > roadEnd)
        return "the finish at column " + std::to_string(finishColumn) + " reaches past " + road;
    if (pastRoad >= 0) return "a tile at column " + std::to_string(pastRoad) + " lies past " + road;
    return {};
}

engine::Result<engine::TexturePtr> DecodeLevel(std::span<const std::uint8_t> bytes, const std::string& name,
                                               int levelNumber) {
    using R = engine::Result<engine::TexturePtr>;
    // Repeats ReadLevel's size limit for callers that bring their own bytes.
    if (bytes.size() > limits::LevelFileBytes)
        return R::Failure("'" + name + "': " + std::to_string(bytes.size()) +
                          " bytes; a level file is at most " + std::to_string(limits::LevelFileBytes));
    auto decoded = engine::PngDecoder::Decode(bytes, name, LevelPngLimits());
    if (!decoded) return decoded;
    // The image is dereferenced only once decoding has succeeded; the refusal gets the name in
    // front, as it doesn't carry one itself.
    if (std::string why = LevelRefusal(*decoded.Value(), levelNumber); !why.empty())
        return R::Failure("'" + name + "': " + why);
    return decoded;
}

engine::Result<engine::TexturePtr> ReadLevel(const fs::path& file, int levelNumber) {
    auto bytes = engine::DataFiles::ReadFile(file, limits::LevelFileBytes);
    if (!bytes) return engine::Result<engine::TexturePtr>::Failure(bytes.Error());
    return DecodeLevel(bytes.Value(), file.string(), levelNumber);
}

std::vector<LevelFile> LoadLevelFolder(const fs::path& folder, std::vector<std::string>& skipped) {
    std::vector<LevelFile> levels;
    // Only accepted files advance the level number: if the second of three is refused, the third
    // is tried as level 2 and measured against that level's road.
    for (const fs::path& file : ListLevelFiles(folder, skipped)) {
        // The cap counts accepted levels, not files seen. Once it is reached, one line covers the
        // rest, which are never opened.
        if (levels.size() == static_cast<std::size_t>(limits::LevelFiles)) {
            skipped.push_back(file.string() + " and the files after it: a folder plays at most " +
                              std::to_string(limits::LevelFiles) + " levels");
            break;
        }
        // A file plays as the level its place gives it, and the level number sets the road's length.
        auto read = ReadLevel(file, static_cast<int>(levels.size()) + 1);
        if (read)
            levels.push_back({file, std::move(read).Value()});
        else
            skipped.push_back(read.Error());
    }
    return levels;
}

} // namespace content::runner

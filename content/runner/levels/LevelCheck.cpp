/*
 * Checks a level image and gathers what it finds in a CheckReport. CheckFile reads the file and
 * hands its bytes to CheckBytes, which tests size, signature and header dimensions before it
 * decodes; CheckImage takes an image that is already decoded. Both end in Checker::Run, which
 * walks the pixels column by column, judges each colour on the spot and collects finishes and
 * separators for the checks that need the whole image. The order of that walk matters, because the
 * separator check works out from it which of two separators the loader lays later.
 */
#include "content/runner/levels/LevelCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "content/runner/levels/LevelSource.h"
#include "game/common/Runner.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/PngDecoder.h"

namespace content::runner {
namespace {

using engine::Color32;
using LevelTiles::TileKind;

// A colour this close to a tile colour on every channel was almost certainly meant as it (a
// paint program's colour picker, a brush with soft edges, a colour profile applied on save).
constexpr int kNearMiss = 16;

// Alpha is written only when it is not 255, so an opaque colour reads as three numbers and a
// fourth tells the reader that transparency is involved.
std::string ColorText(Color32 c) {
    char text[40];
    if (c.a == 255)
        std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    else
        std::snprintf(text, sizeof text, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return text;
}

std::string Place(int column, int lane) {
    return "column " + std::to_string(column) + ", lane " + std::to_string(lane);
}

// The bytes are joined in decimal without padding or a divider, so different colours can share a
// path: (1, 23, 4) and (12, 3, 4) both give "Enemy/1234".
std::string EnemyPath(Color32 c) {
    return "Enemy/" + std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b);
}

// %g drops trailing zeros, so 120.0f reads "120" and 7.5f reads "7.5".
std::string ZText(float z) {
    char text[24];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(z));
    return text;
}

// A colour some tile is built from, with the name a designer knows it by.
struct TileColor {
    Color32 color;
    std::string name;
};

std::vector<TileColor> TileColors() {
    std::vector<TileColor> colors = {
        {LevelTiles::WaterColor, "water block"},   {LevelTiles::FinishColor, "finish"},
        {LevelTiles::SeparatorColor, "separator"}, {LevelTiles::SmallSeparatorColor, "small separator"},
        {LevelTiles::CoinColor, "coin"},           {LevelTiles::FinishBlankColor, "finish blank"},
    };
    const auto& walls = content::runner::WallStackColors();
    // The index of a wall colour also picks its hit points, so the order of WallStackColors
    // carries meaning. The range's max is exclusive, hence the - 1: min 5 and max 10 read "5 to
    // 9".
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const LevelTiles::HitPointRange hp = LevelTiles::WallHitPoints(i);
        colors.push_back({walls[i], "wall (" + std::to_string(hp.min) + " to " + std::to_string(hp.max - 1) +
                                        " hit points)"});
    }
    for (const Color32& enemy : content::runner::EnemyColors()) {
        std::string name = "enemy";
        for (const auto& glyph : content::runner::LevelLegend())
            if (glyph.color == enemy) {
                std::string_view meaning = glyph.meaning;
                // Cuts the 7 characters of "enemy: " so the name does not say enemy twice; a
                // meaning without that prefix is kept whole.
                if (meaning.starts_with("enemy: ")) meaning.remove_prefix(7);
                name += " (" + std::string(meaning) + ")";
            }
        colors.push_back({enemy, name});
    }
    return colors;
}

// The largest difference on any one channel, not a sum: (250, 10, 0, 255) and (255, 0, 0, 255) are
// 10 apart. Alpha counts like the colour channels.
int Distance(Color32 a, Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

// Finds the tile colour nearest to c within kNearMiss, or nothing. The cube is tried last and only
// if no other tile is near, so a more particular tile wins even when the cube colour is closer.
std::optional<TileColor> NearMiss(Color32 c, const std::vector<TileColor>& colors, bool includeCube) {
    std::optional<TileColor> best;
    int bestDistance = kNearMiss + 1;
    for (const TileColor& t : colors) {
        const int d = Distance(c, t.color);
        // A distance of 0 is an exact match and no miss. Since bestDistance starts at 17, a
        // distance of 16 still counts, and on a tie the colour listed first stays.
        if (d > 0 && d < bestDistance) bestDistance = d, best = t;
    }
    if (includeCube && !best && Distance(c, LevelTiles::CubeColor) <= kNearMiss)
        best = TileColor{LevelTiles::CubeColor, "cube"};
    return best;
}

bool HasEnemyTemplate(Color32 c) {
    // A template is found by the path the three bytes make; alpha plays no part.
    const std::string path = EnemyPath(c);
    for (const Color32& enemy : content::runner::EnemyColors())
        if (EnemyPath(enemy) == path) return true;
    return false;
}

std::string EnemyList() {
    std::string list;
    for (const Color32& enemy : content::runner::EnemyColors())
        list += (list.empty() ? "" : ", ") + ColorText(enemy);
    return list;
}

// A separator as the image shows it (column, lane), for messages, and as it stands on the road (sx
// across, z along), for comparing.
struct SeparatorPixel {
    int column, lane;
    TileKind kind;
    float sx, z;
};

// Holds the report by reference and fills it in place, so the report must outlive the checker.
class Checker {
public:
    explicit Checker(CheckReport& report)
        : _report(report) {}

    // Counts the finding as an error or, for any other severity text, as a warning. A column or
    // lane of -1 means the finding has no single place. The string_view makes == compare the text
    // rather than the pointers.
    void Add(const char* severity, const char* kind, int column, int lane, std::string message) {
        (std::string_view(severity) == "error" ? _report.errors : _report.warnings)++;
        _report.findings.push_back({severity, kind, column, lane, std::move(message)});
    }

    // A wrong height is reported but does not stop the run; the pixels are still judged with the
    // height the image has.
    void Run(const engine::Texture& image, int levelNumber) {
        const int W = image.Width(), H = image.Height();
        if (H != LevelTiles::LaneCount)
            Add("error", "lanes", -1, -1,
                "the image is " + std::to_string(H) + " pixels high; a level needs " +
                    std::to_string(LevelTiles::LaneCount) +
                    " (one row a lane), or its tiles land off the road");
        const int halfHeight = H / 2; // whole rows, as the map loader counts them
        const float w = static_cast<float>(halfHeight);
        // Level 0 means the number is unknown, and it is measured against the road of level 3.
        const float roadEnd = LevelTiles::RoadEndZ(levelNumber == 0 ? 3 : levelNumber);
        const std::string roadName =
            "the road's end at z = " + ZText(roadEnd) +
            (levelNumber == 0 ? " (levels 3 on)" : " (level " + std::to_string(levelNumber) + ")");
        const auto colors = TileColors();
        const auto& walls = content::runner::WallStackColors();
        std::vector<int> finishes;
        std::vector<SeparatorPixel> separators;
        // Columns run left to right and lanes top to bottom. CheckSeparators relies on this order,
        // so swapping the loops would turn its verdicts round.
        for (int x = 0; x < W; ++x) {
            // Keeps the topmost offending lane, so a column past the road gives one finding and
            // not one for each tile.
            int firstPastRoad = -1;
            for (int lane = 0; lane < H; ++lane) {
                const int y = H - 1 - lane; // the loader counts rows from the bottom
                const Color32 c = image.GetPixel(x, y);
                const TileKind kind = LevelTiles::Classify(c, walls);
                // Fully transparent pixels are the normal empty road and are not judged.
                if (c.a != 0) Judge(c, kind, x, lane, colors);
                if (kind == TileKind::Nothing) continue;
                // A finish skips the road test below because its multipliers reach further than
                // its own column; CheckFinish measures their end instead.
                if (kind == TileKind::Finish) {
                    finishes.push_back(x);
                    continue;
                }
                // Puts the separator on the left edge of its lane. With four rows w is 2, so lanes
                // 0 to 3 (y = 3 to 0) give sx = -4.5, -1.5, 1.5 and 4.5.
                if (kind == TileKind::Separator || kind == TileKind::SmallSeparator)
                    separators.push_back({x, lane, kind, (w - static_cast<float>(y)) * 3.0f - 1.5f,
                                          static_cast<float>(x) * ::runner::ColumnLength});
                if (static_cast<float>(x) * ::runner::ColumnLength > roadEnd && firstPastRoad < 0)
                    firstPastRoad = lane;
            }
            if (firstPastRoad >= 0)
                Add("error", "past-road", x, firstPastRoad,
                    "tiles at column " + std::to_string(x) + " (z = " +
                        ZText(static_cast<float>(x) * ::runner::ColumnLength) + ") lie past " + roadName);
        }
        CheckFinish(finishes, roadEnd, roadName);
        CheckSeparators(separators);
    }

private:
    // Reports at most one finding a pixel. Run has already dropped alpha 0, so a pixel here was
    // painted on purpose or by a soft brush.
    void Judge(Color32 c, TileKind kind, int x, int lane, const std::vector<TileColor>& colors) {
        const std::string where = ColorText(c) + " at " + Place(x, lane);
        if (kind == TileKind::Enemy && !HasEnemyTemplate(c)) {
            Add("error", "no-enemy-template", x, lane,
                where + " is an enemy colour with no template \"" + EnemyPath(c) +
                    "\"; nothing is placed (enemies: " + EnemyList() + ")");
            return;
        }
        // An off-colour cube is reported only if it lies near some other tile's colour. Near the
        // cube colour, or near none, it builds the cube it seems to be, hence the false.
        if (kind == TileKind::Cube && c != LevelTiles::CubeColor) {
            if (auto meant = NearMiss(c, colors, false))
                Add("error", "near-miss", x, lane,
                    where + " is not a " + meant->name + " " + ColorText(meant->color) +
                        "; it builds a cube");
            return;
        }
        if (kind != TileKind::Nothing) return;
        // The near miss is tried before the general messages because it names the tile that was
        // meant: a tile colour whose alpha alone is off by 5 is reported here, not as half
        // transparent.
        if (auto meant = NearMiss(c, colors, true)) {
            Add("error", "near-miss", x, lane,
                where + " is not a " + meant->name + " " + ColorText(meant->color) + "; it builds nothing");
        } else if (c.a != 255) {
            Add("error", "builds-nothing", x, lane,
                where + " builds nothing: only fully opaque or fully transparent pixels make a level");
        } else {
            Add("error", "builds-nothing", x, lane,
                where + " builds nothing: too dark for a cube and not a tile colour");
        }
    }

    void CheckFinish(const std::vector<int>& finishes, float roadEnd, const std::string& roadName) {
        if (finishes.empty()) {
            Add("error", "no-finish", -1, -1,
                "no finish " + ColorText(LevelTiles::FinishColor) + ": the run can never be won");
            return;
        }
        // The finding is placed at the second finish in scan order. Two finish pixels in one
        // column count as two, and that column is listed twice.
        if (finishes.size() > 1) {
            std::string columns;
            for (int x : finishes)
                columns += (columns.empty() ? "" : ", ") + std::to_string(x);
            Add("error", "finishes", finishes[1], -1,
                std::to_string(finishes.size()) + " finish pixels (columns " + columns +
                    "); one finish a level, the first one reached ends the run");
        }
        for (int x : finishes) {
            const float end = LevelTiles::FinishEndZ(x);
            if (end > roadEnd)
                Add("error", "past-road", x, -1,
                    "the finish at column " + std::to_string(x) + " lays its multipliers up to z = " +
                        ZText(end) + ", past " + roadName + "; the finish may stand at column " +
                        std::to_string(LastFinishColumn(roadEnd)) + " at the latest");
        }
    }

    // Steps right while the next column's finish still ends on the road, which needs FinishEndZ to
    // grow with the column or the loop would not end. If the ends were 100, 102, 104 and so on, a
    // road end of 105 would give column 2. The result is 0 even when column 0 does not fit.
    static int LastFinishColumn(float roadEnd) {
        int x = 0;
        while (LevelTiles::FinishEndZ(x + 1) <= roadEnd)
            ++x;
        return x;
    }

    void CheckSeparators(const std::vector<SeparatorPixel>& separators) {
        // With four lanes only lane 0 has an sx below -3 (-4.5). The pair check skips these, since
        // they hold nobody.
        for (const SeparatorPixel& s : separators)
            if (s.sx < -3.0f)
                Add("warning", "separator-road-edge", s.column, s.lane,
                    "the separator at " + Place(s.column, s.lane) +
                        " stands on the road's left edge and holds the runner nowhere");
        // The steering obeys one separator at a time: of two on different lane edges whose
        // stretches overlap, the one the loader lays later decides (columns left to right, in a
        // column the bottom row first) and the runner can pass the other.
        for (std::size_t i = 0; i < separators.size(); ++i)
            for (std::size_t j = i + 1; j < separators.size(); ++j) {
                const SeparatorPixel& a = separators[i];
                const SeparatorPixel& b = separators[j];
                // Two separators on the same edge hold the runner to the same side and cannot
                // conflict. Comparing floats with == works here because equal rows go through the
                // same formula.
                if (a.sx == b.sx || a.sx < -3.0f || b.sx < -3.0f) continue;
                // Each window reaches to both sides of its separator, so stretches overlap when
                // the distance is below the sum: windows of 4 and 2 clash at distance 5 but not at
                // 6, where they just touch.
                const float reach = LevelTiles::SeparatorWindow(a.kind) + LevelTiles::SeparatorWindow(b.kind);
                if (std::abs(a.z - b.z) >= reach) continue;
                const bool oneSpot = a.column == b.column;
                // The pair is in scan order, so in one column a is the upper pixel and, with the
                // bottom row laid first, the later one. In different columns b lies further right
                // and is laid later.
                const SeparatorPixel& obeyed = oneSpot ? a : b;
                const SeparatorPixel& passed = oneSpot ? b : a;
                Add(oneSpot ? "error" : "warning", oneSpot ? "separators-one-spot" : "separators-overlap",
                    passed.column, passed.lane,
                    "separators at " + Place(a.column, a.lane) + " and " + Place(b.column, b.lane) +
                        (oneSpot ? " stand at one spot" : " hold overlapping stretches of road") +
                        " on different lane edges; steering obeys only the one at " +
                        Place(obeyed.column, obeyed.lane) + " there, so the runner can pass the other");
            }
    }

    CheckReport& _report;
};

bool StartsWithPngSignature(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The size test must come first, as std::equal would otherwise read past the end of a short
    // file.
    return bytes.size() >= 8 && std::equal(signature, signature + 8, bytes.begin());
}

// Reads four bytes, highest first: 00 00 01 2C gives 300. The caller must make sure that at + 3
// lies inside the bytes. The casts come before the shifts so a high top byte does not overflow a
// signed int.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
           (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
}

void FileTooLarge(Checker& checker, std::uintmax_t size) {
    checker.Add("error", "too-large", -1, -1,
                "the file holds " + std::to_string(size) + " bytes; a level image is at most " +
                    std::to_string(MaxLevelFileBytes));
}

} // namespace

int LevelNumberOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    int number = 0;
    std::size_t i = 0;
    // Stops at the first non-digit or after six digits, which keeps the number within an int:
    // "0012b" gives 12 and "level7" gives 0. The cast is needed because isdigit is undefined for
    // negative char values.
    for (; i < stem.size() && i < 6 && std::isdigit(static_cast<unsigned char>(stem[i])); ++i)
        number = number * 10 + (stem[i] - '0');
    return i == 0 ? 0 : number;
}

CheckReport CheckImage(const engine::Texture& image, std::string_view name, int levelNumber) {
    CheckReport report;
    report.file = std::string(name);
    report.level = levelNumber;
    Checker(report).Run(image, levelNumber);
    return report;
}

// The tests run from cheap to costly, and the first that fails ends the check with its one error.
CheckReport CheckBytes(const std::vector<std::uint8_t>& bytes, std::string_view name, int levelNumber) {
    CheckReport report;
    report.file = std::string(name);
    report.level = levelNumber;
    Checker checker(report);
    if (bytes.size() > MaxLevelFileBytes) {
        FileTooLarge(checker, bytes.size());
        return report;
    }
    if (!StartsWithPngSignature(bytes)) {
        checker.Add("error", "not-png", -1, -1, "not a PNG image (no PNG signature)");
        return report;
    }
    // The size stands in the header: refuse an oversized image before any pixel is decoded.
    if (bytes.size() >= 24) {
        // In a PNG the width stands at byte 16 and the height at byte 20, after the signature and
        // the header chunk's length and type. A file shorter than 24 bytes goes on to the decoder.
        const std::uint32_t width = BigEndian(bytes, 16), height = BigEndian(bytes, 20);
        if (width > MaxLevelColumns || height > MaxLevelRows) {
            checker.Add("error", "too-large", -1, -1,
                        "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                            " pixels; a level image is at most " + std::to_string(MaxLevelColumns) + " x " +
                            std::to_string(MaxLevelRows));
            return report;
        }
    }
    auto decoded = engine::PngDecoder::Decode(bytes, name);
    if (!decoded) {
        checker.Add("error", "unreadable", -1, -1, "cannot be read as an image: " + decoded.Error());
        return report;
    }
    checker.Run(*decoded.Value(), levelNumber);
    return report;
}

CheckReport CheckFile(const std::filesystem::path& file, int levelNumber) {
    const std::string name = file.string();
    const int level = levelNumber < 0 ? LevelNumberOf(file) : levelNumber;
    // One byte over the limit is enough to call the file too large, and reading stops there.
    auto bytes = engine::DataFiles::ReadFile(file, MaxLevelFileBytes);
    // The read can fail because of the limit or for another reason, so the size on disk is asked
    // for to choose the message.
    if (!bytes) {
        CheckReport report{.file = name, .level = level};
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        Checker checker(report);
        // ec must be tested first: on failure file_size returns the largest uintmax_t, which would
        // pass for an oversized file.
        if (!ec && size > MaxLevelFileBytes)
            FileTooLarge(checker, size);
        else
            checker.Add("error", "unreadable", -1, -1, "cannot be read: " + bytes.Error());
        return report;
    }
    return CheckBytes(bytes.Value(), name, level);
}

} // namespace content::runner

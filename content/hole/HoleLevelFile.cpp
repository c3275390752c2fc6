/*
 * Turns level files into checked HoleLevel values and those into templates. ParseHoleLevel reads
 * the JSON, refuses the first field out of range and caps the total number of cubes; ReadHoleLevel
 * feeds it from disk. HoleLevelProblems then looks at how neighbouring sets fit on the road, which
 * no single field can show. LoadHoleLevels hands both steps to the common folder loader, with the
 * built-in levels as the fallback. SpotsOf is shared by the depth check and BuildSet, so the
 * overlap test measures the same spots that are spawned.
 */
#include "content/hole/HoleLevelFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "content/common/DataLevelKit.h"
#include "content/hole/HoleLevels.h"
#include "content/hole/HoleTemplates.h"
#include "game/common/Limits.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/JsonReader.h"

namespace fs = std::filesystem;

namespace content::hole {
namespace {

// The largest side a set may have, in cubes (a wider one leaves the road), and the most
// cubes one level may spawn.
constexpr int kMostAcross = 16;
constexpr int kMostCubes = 4000;
// With the centre at 1.5 and a width of 12 the road runs from -4.5 to 7.5.
constexpr float kRoadLeft = RoadCentreX - RoadWidth / 2;
constexpr float kRoadRight = RoadCentreX + RoadWidth / 2;

// The helpers below pick their branch by comparing these strings. A new shape needs a branch in
// SpotsOf or BuildSet, in DepthOf if it has no spots, in CubesOf and in Refusal; CubesOf would
// otherwise count it like coins.
constexpr std::array<std::string_view, 7> kShapes{"rows",   "block",    "pyramid", "coins",
                                                  "crates", "carousel", "wheel"};

// %g drops trailing zeros, so 1.5 is printed as 1.5 and 12 as 12; at six significant digits the
// text stays well within the 32 bytes.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// Shared start of the builders below. Fields a shape does not use keep their record defaults, just
// as they do when a level file leaves them out.
HoleSet Set(std::string shape, std::string name, float x) {
    HoleSet set;
    set.shape = std::move(shape);
    set.name = std::move(name);
    set.x = x;
    return set;
}
HoleSet Rows(std::string name, float x, int count, int rows, Floats bombs = {}, float bombZ = 0) {
    HoleSet s = Set("rows", std::move(name), x);
    s.count = count, s.rows = rows, s.bombs = std::move(bombs), s.bombZ = bombZ;
    return s;
}
HoleSet Coins(std::string name, float x, int count, Floats bombs = {}, float bombZ = 0) {
    HoleSet s = Set("coins", std::move(name), x);
    s.count = count, s.bombs = std::move(bombs), s.bombZ = bombZ;
    return s;
}
HoleSet Box(const char* shape, std::string name, float x, int w, int d, int h) {
    HoleSet s = Set(shape, std::move(name), x);
    s.w = w, s.d = d, s.h = h;
    return s;
}
HoleSet Pyramid(std::string name, float x, int base) {
    HoleSet s = Set("pyramid", std::move(name), x);
    s.base = base;
    return s;
}
HoleSet Carousel(std::string name, float x, float speed, float radius, int count, int layers) {
    HoleSet s = Set("carousel", std::move(name), x);
    s.speed = speed, s.radius = radius, s.count = count, s.layers = layers;
    return s;
}
HoleSet Wheel(std::string name, float x, float y, float speed, int spokes, int length) {
    HoleSet s = Set("wheel", std::move(name), x);
    s.y = y, s.speed = speed, s.spokes = spokes, s.length = length;
    return s;
}

// The spots of a set made of pooled obstacles (all but crates and the spinners' pivots).
std::vector<Spot> SpotsOf(const HoleSet& s) {
    // At most one of the shape tests matches. Crates match none and give an empty list, since
    // BuildSet makes them from their sides instead.
    std::vector<Spot> spots;
    if (s.shape == "rows") spots = shapes::Rows(s.x, s.count, s.rows);
    if (s.shape == "block") spots = shapes::Block(s.x, s.w, s.d, s.h);
    if (s.shape == "pyramid") spots = shapes::Pyramid(s.x, s.base);
    if (s.shape == "coins") spots = shapes::CoinLine(s.x, s.count);
    // Ring and Wheel are not given x: their spots are relative to the pivot, and BuildSet passes x
    // to the spinning template itself.
    if (s.shape == "carousel") spots = shapes::Ring(s.radius, s.count, s.layers);
    if (s.shape == "wheel") spots = shapes::Wheel(s.spokes, s.length);
    if (!s.bombs.empty()) spots = shapes::With(std::move(spots), shapes::Bombs(s.bombs, s.bombZ));
    return spots;
}

// The stretch of road a set covers along z, from its origin.
std::pair<float, float> DepthOf(const HoleSet& s) {
    // From the first crate's centre to the last one's, with 0.05 between crates: d 3 gives 2 *
    // 0.85 = 1.7.
    if (s.shape == "crates") return {0, static_cast<float>(s.d - 1) * (CrateSize + 0.05f)};
    // A carousel reaches its radius both ways along the road, so its stretch starts before the
    // set's origin: radius 2.4 gives -2.4 to 2.4.
    if (s.shape == "carousel") return {-s.radius, s.radius};
    // Starting both ends at 0 keeps the origin inside the stretch, even when all spots lie beyond
    // it or there are none.
    float lo = 0, hi = 0;
    for (const Spot& spot : SpotsOf(s))
        lo = std::min(lo, spot.position.z), hi = std::max(hi, spot.position.z);
    return {lo, hi};
}

// The cubes a set spawns.
long long CubesOf(const HoleSet& s) {
    // One factor is widened first so the whole product is computed in long long. A block of 6 by 4
    // by 3 counts 72, a wheel of 6 spokes of length 3 counts 19.
    if (s.shape == "crates") return static_cast<long long>(s.w) * s.d * s.h;
    if (s.shape == "block")
        return static_cast<long long>(s.w) * s.d * s.h + static_cast<long long>(s.bombs.size());
    if (s.shape == "pyramid") return static_cast<long long>(s.base) * s.base * s.base;
    if (s.shape == "rows")
        return static_cast<long long>(s.count) * s.rows + static_cast<long long>(s.bombs.size());
    if (s.shape == "carousel") return static_cast<long long>(s.count) * s.layers;
    if (s.shape == "wheel") return static_cast<long long>(s.spokes) * s.length + 1;
    // Only coins are left here, because ParseHoleLevel calls this after Refusal has turned down
    // unknown shapes.
    return s.count + static_cast<long long>(s.bombs.size());
}

// The first field of a set that is out of range, as "field: why"; empty when none is.
std::string Refusal(const HoleSet& s) {
    // The lower bound of 1 also catches a field the file left out: rows without "rows" keeps the
    // default 0 and gives "rows: 0 (from 1 to 16)". A carousel may omit layers, whose default is
    // 1.
    const auto count = [](const char* field, int v, int most) -> std::string {
        if (v >= 1 && v <= most) return {};
        return std::string(field) + ": " + std::to_string(v) + " (from 1 to " + std::to_string(most) + ")";
    };
    // The shape is checked first because it decides which of the later limits apply.
    if (std::find(kShapes.begin(), kShapes.end(), s.shape) == kShapes.end())
        return "shape: unknown shape \"" + s.shape +
               "\" (rows, block, pyramid, coins, crates, carousel or wheel)";
    if (s.x < kRoadLeft || s.x > kRoadRight)
        return "x: " + Number(s.x) + " is off the road (" + Number(kRoadLeft) + " to " + Number(kRoadRight) +
               ")";
    struct Count {
        const char* field;
        int value;
        int most;
    };
    // Only the counts the shape uses are listed, so a stray "base" on a coins set is not an error.
    // The order of the list is the order in which errors are reported.
    std::vector<Count> counts;
    if (s.shape == "rows") counts = {{"count", s.count, kMostAcross}, {"rows", s.rows, kMostAcross}};
    if (s.shape == "block" || s.shape == "crates")
        counts = {{"w", s.w, kMostAcross}, {"d", s.d, kMostAcross}, {"h", s.h, kMostAcross}};
    if (s.shape == "pyramid") counts = {{"base", s.base, kMostAcross}};
    if (s.shape == "coins") counts = {{"count", s.count, kMostAcross * 2}};
    if (s.shape == "carousel") {
        if (s.radius <= 0 || s.radius > RoadWidth / 2)
            return "radius: " + Number(s.radius) + " (above 0, at most " + Number(RoadWidth / 2) + ")";
        counts = {{"count", s.count, kMostAcross * 2}, {"layers", s.layers, 8}};
    }
    if (s.shape == "wheel") {
        if (s.y < 0 || s.y > 10) return "y: " + Number(s.y) + " (the hub's height, 0 to 10)";
        counts = {{"spokes", s.spokes, kMostAcross}, {"length", s.length, 8}};
    }
    // The first message sticks: once why is filled, the remaining counts are skipped.
    std::string why;
    for (const Count& c : counts)
        if (why.empty()) why = count(c.field, c.value, c.most);
    if (!why.empty()) return why;
    // The sign of the speed is the direction of turning, so the limit is on its size: -110 passes,
    // -721 does not.
    if (std::fabs(s.speed) > 720)
        return "speed: " + Number(s.speed) + " degrees a second (at most 720 either way)";
    // BuildSet never reads the bombs of crates, and CubesOf does not count those of a carousel or
    // a wheel, so they are refused here rather than lost or left out of the total.
    if (!s.bombs.empty() && (s.shape == "crates" || s.shape == "carousel" || s.shape == "wheel"))
        return "bombs: only rows, blocks, pyramids and coins lie with bombs";
    if (s.bombs.size() > static_cast<std::size_t>(kMostAcross))
        return "bombs: more than " + std::to_string(kMostAcross);
    // The index goes into the message, so a bad second bomb is reported as bombs[1].
    for (std::size_t i = 0; i < s.bombs.size(); ++i)
        if (s.bombs[i] < kRoadLeft || s.bombs[i] > kRoadRight)
            return "bombs[" + std::to_string(i) + "]: " + Number(s.bombs[i]) + " is off the road";
    // A bomb may lie no farther along than the spacing between two sets, 16.
    if (s.bombZ < 0 || s.bombZ > static_cast<float>(DistanceBetweenObstacles))
        return "bombZ: " + Number(s.bombZ) + " (0 to " + std::to_string(DistanceBetweenObstacles) + ")";
    return {};
}

// Gives for example "sets[2] (coins)", counted from 0 as in the errors of ParseHoleLevel.
std::string SetName(const HoleLevel& level, std::size_t i) {
    return "sets[" + std::to_string(i) + "] (" + level.sets[i].shape + ")";
}

} // namespace

// These levels are put together directly, without ParseHoleLevel, so a change here has to keep
// within the ranges of Refusal by hand. A set used in several levels is one value copied into
// each; MakeSettings then finds equal sets and builds one template for them.
std::vector<HoleLevel> BuiltInHoleLevels() {
    const HoleSet rowsMiddle = Rows("RowsMiddle", 1.5f, 5, 3);
    const HoleSet rowsLeft = Rows("RowsLeft", -1.5f, 4, 4);
    const HoleSet coinsLeft = Coins("CoinsLeft", -2, 8);
    const HoleSet coinsRight = Coins("CoinsRight", 5, 8);
    const HoleSet coinsMiddle = Coins("CoinsMiddle", 1.5f, 10);
    const HoleSet blockSmall = Box("block", "BlockSmall", 1.5f, 3, 3, 2);
    const HoleSet blockLeft = Box("block", "BlockLeft", -1, 4, 4, 2);
    const HoleSet blockRight = Box("block", "BlockRight", 4, 4, 4, 3);
    const HoleSet pyramid = Pyramid("Pyramid", 1.5f, 4);
    const HoleSet pyramidLeft = Pyramid("PyramidLeft", -1, 5);
    const HoleSet pyramidRight = Pyramid("PyramidRight", 4, 5);
    const HoleSet crates = Box("crates", "Crates", 1.5f, 4, 3, 1);
    const HoleSet cratesTall = Box("crates", "CratesTall", -0.5f, 3, 2, 3);
    const HoleSet cratesRight = Box("crates", "CratesRight", 4.5f, 3, 3, 2);
    // The arguments are x, speed, radius, count and layers: 60 degrees a second, 16 cubes in each
    // of 2 layers, 32 in all.
    const HoleSet carousel = Carousel("Carousel", 1.5f, 60, 2.4f, 16, 2);
    const HoleSet carouselFast = Carousel("CarouselFast", 0, -110, 2.0f, 12, 3);
    // Here y comes before the speed: the hub is 2.6 up, turning at 70 degrees a second with 6
    // spokes of length 3.
    const HoleSet wheel = Wheel("Wheel", 1.5f, 2.6f, 70, 6, 3);
    const HoleSet wheelLeft = Wheel("WheelLeft", -0.5f, 3.0f, -90, 8, 4);
    const HoleSet blockWide = Box("block", "BlockWide", 1.5f, 6, 4, 3);
    // Mined sets: bombs where a hole left alone goes, beside or behind what is worth having.
    const HoleSet rowsRightMined = Rows("RowsRightMined", 4.5f, 4, 4, {-1.2f, 0, 1.2f}, 3);
    const HoleSet rowsMiddleMined = Rows("RowsMiddleMined", 1.5f, 5, 3, {1.5f}, 1.1f);
    const HoleSet coinsMiddleMined = Coins("CoinsMiddleMined", 1.5f, 10, {1.5f}, 13.5f);
    const HoleSet rowsWideMined = Rows("RowsWideMined", 1.5f, 6, 4, {1.5f}, 7.5f);

    // The first level has no bombs; from the second on they lie where a hole left alone goes.
    return {
        {"Warm-up", {rowsMiddle, coinsMiddle, blockSmall, rowsLeft, pyramid, coinsRight}},
        {"First bombs", {rowsRightMined, crates, coinsLeft, carousel, blockLeft, pyramid, coinsMiddle}},
        {"Turning",
         {blockSmall, wheel, coinsRight, cratesTall, rowsMiddleMined, pyramidRight, coinsLeft, carousel}},
        {"Both sides",
         {pyramidLeft, coinsMiddleMined, carouselFast, blockRight, cratesRight, rowsLeft, wheel, coinsRight,
          blockLeft}},
        {"Long road",
         {rowsMiddle, wheelLeft, coinsLeft, pyramidRight, crates, blockWide, carouselFast, blockLeft,
          coinsMiddle, rowsWideMined, coinsRight, pyramid}},
    };
}

// Stops at the first error, and the file name leads each message. A level that comes back has at
// least one set, every set within range and a bounded number of cubes.
engine::Result<HoleLevel> ParseHoleLevel(std::string_view text, std::string_view file) {
    using R = engine::Result<HoleLevel>;
    const std::string at(file);
    engine::JsonReader json(text);
    HoleLevel level;
    if (json.Ok()) json.ReadValue(level);
    // Checked again after reading, since text that starts well can still fail on a value inside.
    if (!json.Ok()) return R::Failure(at + ": " + json.Error());
    if (level.sets.empty()) return R::Failure(at + ": sets: no obstacle set");
    if (level.sets.size() > static_cast<std::size_t>(limits::DataLevelEntries))
        return R::Failure(at + ": sets: " + std::to_string(level.sets.size()) +
                          " sets; a level holds at most " + std::to_string(limits::DataLevelEntries));
    long long cubes = 0;
    for (std::size_t i = 0; i < level.sets.size(); ++i) {
        // The pieces join to a full path such as "0003.json: sets[2].count: 0 (from 1 to 16)".
        if (std::string why = Refusal(level.sets[i]); !why.empty())
            return R::Failure(at + ": sets[" + std::to_string(i) + "]." += why);
        cubes += CubesOf(level.sets[i]);
    }
    // The side limits alone are not enough: a single block of 16 by 16 by 16 passes Refusal but
    // makes 4096 cubes, over the 4000 allowed.
    if (cubes > kMostCubes)
        return R::Failure(at + ": sets: " + std::to_string(cubes) +
                          " obstacles in all; a level holds at most " + std::to_string(kMostCubes));
    // A level without a name takes that of its file, so 0003.json becomes "0003".
    if (level.name.empty()) level.name = fs::path(file).stem().string();
    return level;
}

// The text handed on is only a view of the bytes read here, so they have to stay alive until
// parsing is done.
engine::Result<HoleLevel> ReadHoleLevel(const fs::path& file) {
    auto bytes = engine::DataFiles::ReadFile(file, limits::DataLevelFileBytes);
    if (!bytes) return engine::Result<HoleLevel>::Failure(bytes.Error());
    const auto& data = bytes.Value();
    return ParseHoleLevel(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
                          file.string());
}

// Each line must start with its kind and ": ", because HoleLevelKit splits it there.
// ParseHoleLevel already refuses a level without sets, so the first check matters for levels made
// another way.
std::vector<std::string> HoleLevelProblems(const HoleLevel& level) {
    std::vector<std::string> problems;
    if (level.sets.empty()) problems.push_back("empty: no obstacle set: the road holds only the finish");
    const auto gap = static_cast<float>(DistanceBetweenObstacles);
    for (std::size_t i = 1; i < level.sets.size(); ++i) {
        // Both values count from their own set's origin, and the next origin lies 16 farther on.
        // Before a carousel of radius 2.4 the free stretch is 16 - 2.4 = 13.6, and a set reaching
        // 13.6 or more is reported. Only direct neighbours are compared.
        const float reach = DepthOf(level.sets[i - 1]).second;
        const float from = DepthOf(level.sets[i]).first;
        if (reach >= gap + from)
            problems.push_back("overlap: " + SetName(level, i - 1) + " reaches z " + Number(reach) +
                               ", into " + SetName(level, i) + " (sets lie " + Number(gap) + " apart)");
    }
    return problems;
}

std::vector<HoleLevel> LoadHoleLevels(const fs::path& folder, std::vector<std::string>& skipped) {
    return LoadDataLevels(folder, BuiltInHoleLevels(), ReadHoleLevel, HoleLevelProblems, skipped);
}

// Crates are built from their sides, and the two spinning shapes get their pivot's place beside
// their spots. For the other shapes the spots already contain x, so DataSet needs nothing more.
engine::TemplateRef BuildSet(const std::shared_ptr<const HoleLook>& look, const HoleSet& s) {
    const std::string name = s.name.empty() ? s.shape : s.name;
    if (s.shape == "crates") return CrateSet(look, name.c_str(), s.x, s.w, s.d, s.h);
    if (s.shape == "carousel") return SpinningSet(name.c_str(), s.x, s.speed, SpotsOf(s));
    if (s.shape == "wheel") return WheelSet(name.c_str(), s.x, s.y, s.speed, SpotsOf(s));
    return DataSet(name.c_str(), SpotsOf(s));
}

} // namespace content::hole

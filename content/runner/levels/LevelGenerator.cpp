#include "content/runner/levels/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <system_error>

#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelSource.h"
#include "content/runner/levels/Playtest.h"
#include "game/common/Runner.h"
#include "game/level/LevelTiles.h"
#include "platform/storage/DataFiles.h"
#include "platform/storage/PngEncoder.h"

namespace content::runner {
namespace {

constexpr int kSeeds = 3;    // the bot plays each level on seeds 1..3
constexpr int kAttempts = 8; // sources tried on one seed before giving up

// A small generator of our own, so a seed makes the same level on every platform.
class Dice {
public:
    explicit Dice(std::uint64_t seed)
        : _state(seed) {}
    std::uint32_t Next() {
        _state += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = _state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    std::uint64_t _state;
};

// The level as four lanes of characters, built a few columns at a time.
struct Road {
    std::array<std::string, 4> lanes;
    void Blank(int columns) {
        for (auto& lane : lanes)
            lane.append(static_cast<std::size_t>(columns), '.');
    }
    // `text` in lane `lane` at the last `text.size()` columns.
    void Put(int lane, std::string_view text) {
        auto& row = lanes[static_cast<std::size_t>(lane)];
        row.replace(row.size() - text.size(), text.size(), text);
    }
    void Across(char tile, int columns) {
        for (auto& lane : lanes)
            lane.append(static_cast<std::size_t>(columns), tile);
    }
};

} // namespace

std::string GenerateLevelSource(int difficulty, std::uint32_t seed, int slot, int attempt) {
    const int d = std::clamp(difficulty, 1, 10);
    constexpr int kFinish = 6; // its line, at most three waters, the gate
    // The finish and its multipliers must end on the road, whose length the slot sets.
    const int longest =
        static_cast<int>((LevelTiles::RoadEndZ(slot) - LevelTiles::FinishEndZ(0)) / ::runner::ColumnLength) -
        1;
    const int length = 20 + (longest - kFinish - 20) * (d - 1) / 9;
    Dice dice((static_cast<std::uint64_t>(seed) << 8) ^ static_cast<std::uint64_t>(d * 31 + attempt * 1009));
    Road road;
    road.Blank(3);
    int tower = 0; // the cubes a runner in the outer lanes holds
    // The lower the difficulty, the more cubes beyond what the water takes.
    const int spare = std::max(1, 7 - d / 2 - attempt % 2);
    for (int s = 0; s == 0 || static_cast<int>(road.lanes[0].size()) < length; ++s) {
        const Road before = road;
        const int towerBefore = tower;
        const int side = dice.Below(2) ? 0 : 3; // the outer lane this section's cubes are in
        // Cubes first in every section, so that the water after them can be paid for.
        const int cubes = s == 0 ? spare + 2 : 2 + dice.Below(3);
        road.Blank(cubes + 2);
        road.Put(side, std::string(static_cast<std::size_t>(cubes), 'c'));
        road.Put(3 - side, std::string(static_cast<std::size_t>(std::max(1, cubes - 1)), 'c') + "..");
        tower += std::max(1, cubes - 1);
        // Coins in the middle lanes, where nothing is to be gained but them.
        if (dice.Chance(50)) road.Put(1 + dice.Below(2), "oo");
        road.Blank(2);
        // The hazard of the section: water across the road, or a wall in an outer lane.
        const int water = std::min(tower - 1, 1 + dice.Below(1 + d / 3));
        if (s > 0 && water > 0 && dice.Chance(40 + 5 * d)) {
            road.Across('W', water);
            tower -= water;
        } else if (d >= 2 && dice.Chance(30 + 5 * d)) {
            road.Blank(2);
            const char wall = static_cast<char>('1' + std::min(3, dice.Below(1 + d / 3)));
            road.Put(dice.Below(2) ? 0 : 3, std::string(1, wall));
        }
        if (d >= 6 && dice.Chance(10 * (d - 5))) {
            road.Blank(3);
            road.Put(1 + dice.Below(2), "A");
        }
        road.Blank(2);
        // A section that would push the finish off the road is left out, and the road ends.
        if (s > 0 && static_cast<int>(road.lanes[0].size()) + kFinish > longest) {
            road = before;
            tower = towerBefore;
            break;
        }
    }
    // The finish: its line, water that takes what is left to spare, the gate.
    const int lastWater = std::max(1, std::min(tower - 1, 1 + d / 4));
    road.Across('x', 1);
    road.Across('W', lastWater);
    road.Blank(2);
    road.Put(0, "F");
    std::string text = "# Generated: difficulty " + std::to_string(d) + ", seed " + std::to_string(seed) +
                       ". Cubes in the outer lanes, water across the road:\n# a runner who never steers "
                       "meets the water with no tower.\n";
    for (const auto& lane : road.lanes)
        text += lane + "\n";
    return text;
}

GenerateResult GenerateLevel(const GenerateRequest& request, const PlayFunction& play) {
    GenerateResult result;
    if (request.difficulty < 1 || request.difficulty > 10 || request.slot < 1) {
        result.said = "the difficulty runs from 1 to 10 and the slot from 1";
        return result;
    }
    // The playtests play it in its slot: a folder whose earlier places hold copies of it.
    std::error_code ec;
    const std::filesystem::path work = request.out.string() + ".generating";
    std::filesystem::remove_all(work, ec);
    if (auto made = engine::DataFiles::EnsureFolder(work); !made) {
        result.said = "cannot make " + work.string() + ": " + made.Error();
        return result;
    }
    std::string why;
    for (int attempt = 0; attempt < kAttempts && !result.ok; ++attempt) {
        const std::string source =
            GenerateLevelSource(request.difficulty, request.seed, request.slot, attempt);
        auto image = ParseLevelSource(source, "generated");
        if (!image) {
            why = image.Error();
            continue;
        }
        char name[16];
        std::filesystem::path file;
        for (int slot = 1; slot <= request.slot; ++slot) {
            std::snprintf(name, sizeof name, "%04d.png", slot);
            file = work / name;
            if (!engine::PngEncoder::WriteFile(*image.Value(), file)) {
                why = "cannot write " + file.string();
                break;
            }
        }
        if (!why.empty() && why.starts_with("cannot write")) break;
        const CheckReport check = CheckFile(file, request.slot);
        if (!check.Passed()) {
            why = "check found " + std::to_string(check.errors) + " errors";
            continue;
        }
        const auto steered = Playtest({file}, {.seeds = kSeeds}, play);
        const auto loose = Playtest({file}, {.seeds = kSeeds, .policy = BotPolicy::None}, play);
        const LevelPlaytest& bot = steered.levels.front();
        const LevelPlaytest& none = loose.levels.front();
        const int lostUnsteered = static_cast<int>(none.runs.size()) - none.won;
        if (!bot.error.empty() || !none.error.empty()) {
            why = bot.error.empty() ? none.error : bot.error;
            break;
        }
        if (bot.won * 2 <= kSeeds || (request.difficulty >= 3 && lostUnsteered < kSeeds)) {
            why = "the bot won " + std::to_string(bot.won) + " of " + std::to_string(kSeeds) +
                  ", no steering lost " + std::to_string(lostUnsteered);
            continue;
        }
        int margin = 0;
        for (const PlaytestRun& run : bot.runs)
            margin += run.outcome == "won" ? run.towerMin : 0;
        const auto txt = std::filesystem::path(request.out).replace_extension(".txt");
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(source.data());
        if (!engine::PngEncoder::WriteFile(*image.Value(), request.out) ||
            !engine::DataFiles::WriteFileAtomic(txt, std::span(bytes, source.size()))) {
            why = "cannot write " + request.out.string();
            break;
        }
        result.ok = true;
        result.said = request.out.string() + ": difficulty " + std::to_string(request.difficulty) +
                      ", seed " + std::to_string(request.seed) + ", " +
                      std::to_string(image.Value()->Width()) + " columns; passes check in slot " +
                      std::to_string(request.slot) + "; the bot won " + std::to_string(bot.won) + " of " +
                      std::to_string(kSeeds) + " (margin " + std::to_string(margin / std::max(1, bot.won)) +
                      " cubes); no steering lost " + std::to_string(lostUnsteered) + " of " +
                      std::to_string(kSeeds) + "; source " + txt.string();
    }
    std::filesystem::remove_all(work, ec);
    if (!result.ok)
        result.said = "no level made for difficulty " + std::to_string(request.difficulty) + " on seed " +
                      std::to_string(request.seed) + " (last try: " + why + ")";
    return result;
}

} // namespace content::runner

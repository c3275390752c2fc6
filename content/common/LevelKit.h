// LevelKit: a game's levels as the level tool sees them: what is wrong with a level file, a
// picture of it, the level a text source describes, and playtests of it by the game's bot. A
// scene module hands one to the tool (SceneModule::levels); the tool parses the command line,
// lists the files and plays the sessions, the kit knows the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/common/RunTracker.h"
#include "content/common/SceneBot.h"
#include "platform/render/Texture.h"
#include "platform/storage/JsonRecord.h"
#include "platform/storage/Result.h"

namespace content {

#define LEVEL_FINDING_FIELDS(FIELD)                                                                          \
    FIELD(std::string, severity, {}) /* "error" (the level is broken) or "warning" (worth a look) */         \
    FIELD(std::string, kind, {})     /* a stable name for scripts: "near-miss", "builds-nothing", ... */     \
    FIELD(int, column, -1)           /* pixel x, or -1 when the finding is about the whole image */          \
    FIELD(int, lane, -1)             /* pixel row from the top, or -1 */                                     \
    FIELD(std::string, message, {})  /* one line naming the colour, the place and the fault */

struct Finding {
    ENGINE_JSON_RECORD(LEVEL_FINDING_FIELDS)
};

using Findings = std::vector<Finding>;

#define CHECK_REPORT_FIELDS(FIELD)                                                                           \
    FIELD(std::string, file, {})                                                                             \
    FIELD(int, level, 0) /* the level number the road was judged for (from the file name; 0 = none) */       \
    FIELD(int, errors, 0)                                                                                    \
    FIELD(int, warnings, 0)                                                                                  \
    FIELD(Findings, findings, {})

struct CheckReport {
    ENGINE_JSON_RECORD(CHECK_REPORT_FIELDS)

    [[nodiscard]] bool Passed() const { return errors == 0; }
};

/// One headless session of the game, played by its bot, as a playtest drives it.
class HeadlessPlay {
public:
    virtual ~HeadlessPlay() = default;
    /// One frame; false once the session is over.
    virtual bool Step() = 0;
    [[nodiscard]] virtual int Frames() const = 0;
    /// The runs so far, the last one possibly still going.
    [[nodiscard]] virtual const std::vector<RunRecord>& Runs() const = 0;
};

/// The session a playtest asks for: fresh progress, the policy's bot playing, no pictures.
struct PlayRequest {
    std::filesystem::path levelsDir; ///< the folder whose level files the session plays
    int startLevel = 1;              ///< the slot (1-based) the level is played in
    std::uint32_t seed = 1;
    int maxFrames = 60 * 60 * 2;
    BotPolicy policy = BotPolicy::Bot;
};
/// Opens a session for a request; null, with the reason in `error`, when it cannot start.
using PlayFunction = std::function<std::unique_ptr<HeadlessPlay>(const PlayRequest&, std::string& error)>;

struct PlaytestOptions {
    int seeds = 3;                     ///< runs per level, seeds 1..N
    int maxFrames = 60 * 60 * 2;       ///< a run that has not ended by then is a timeout
    BotPolicy policy = BotPolicy::Bot; ///< who plays: the bot, or a finger that shows what a level asks
};

/// The session one playtest run asks for: the level in its slot, on a seed, played as `options` say.
[[nodiscard]] inline PlayRequest RunRequest(const PlaytestOptions& options,
                                            const std::filesystem::path& folder, int slot,
                                            std::uint32_t seed) {
    return {.levelsDir = folder,
            .startLevel = slot,
            .seed = seed,
            .maxFrames = options.maxFrames,
            .policy = options.policy};
}

/// Plays a level's runs on seeds 1..options.seeds with `playOnce(seed)`, adding each to
/// `level.runs` and counting its wins; a run whose outcome is "error: ..." (the session could not
/// start, nor will the next) leaves the level with that error and no runs.
template <class Level, class PlayOnce>
void PlaySeeds(const PlaytestOptions& options, Level& level, const PlayOnce& playOnce) {
    for (int s = 1; s <= options.seeds; ++s) {
        auto run = playOnce(static_cast<std::uint32_t>(s));
        if (run.outcome.starts_with("error: ")) {
            level.error = run.outcome.substr(7);
            level.runs.clear();
            return;
        }
        level.won += run.outcome == "won";
        level.runs.push_back(std::move(run));
    }
}

/// A level made to order (the level tool's generate).
struct GenerateRequest {
    int difficulty = 1; ///< 1..10
    std::uint32_t seed = 1;
    int slot = 1; ///< the place it will be played in (1-based)
    std::filesystem::path out;
};
struct GenerateResult {
    bool ok = false;
    std::string said; ///< what was verified, or why no level was written
};

/// What a playtest prints, what it writes with --report, and whether it passed: every level
/// played and, by the bot, won (the other policies are there to lose).
struct PlaytestResult {
    std::string table;
    std::string json;
    bool allWon = false;
};

class LevelKit {
public:
    virtual ~LevelKit() = default;
    /// The ending of the game's level files (".png"): a folder named to the tool stands for its
    /// files with it, in name order.
    [[nodiscard]] virtual std::string Extension() const = 0;
    /// What is wrong with one level file; `slot` is where it is played (-1: from its name).
    [[nodiscard]] virtual CheckReport Check(const std::filesystem::path& file, int slot) const = 0;
    /// A level file as the game reads it (within the game's limits).
    [[nodiscard]] virtual engine::Result<engine::TexturePtr>
    Read(const std::filesystem::path& file) const = 0;
    /// A top-down picture of a level file (the texture is stored bottom row first).
    [[nodiscard]] virtual engine::Result<engine::TexturePtr>
    Preview(const std::filesystem::path& file) const = 0;
    /// The level a text source describes; `name` is the source's file name for messages.
    [[nodiscard]] virtual engine::Result<engine::TexturePtr> FromSource(std::string_view text,
                                                                        std::string_view name) const = 0;
    /// The policy's player plays each file on seeds 1..N through `play`.
    [[nodiscard]] virtual PlaytestResult Playtest(const std::vector<std::filesystem::path>& files,
                                                  const PlaytestOptions& options,
                                                  const PlayFunction& play) const = 0;
    /// Writes a level for `request` that its checks and its bot have passed.
    [[nodiscard]] virtual GenerateResult Generate(const GenerateRequest& request,
                                                  const PlayFunction& play) const {
        (void)request, (void)play;
        return {.ok = false, .said = "this game's levels are not generated"};
    }
};

/// The report as the lines `check` prints: one per finding, then a summary line.
[[nodiscard]] std::string FormatReport(const CheckReport& report);

} // namespace content

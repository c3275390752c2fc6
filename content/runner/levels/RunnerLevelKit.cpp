/*
 * Forwards the level tool's calls to the runner's own checker, decoder, previewer, text parser,
 * playtester and generator. Nothing is kept between calls, and a failed decode comes back as a
 * Failure result. Only Playtest adds a judgement of its own, the allWon verdict over the whole
 * report.
 */
#include "content/runner/levels/RunnerLevelKit.h"

#include "content/runner/LevelFiles.h"
#include "content/runner/levels/LevelCheck.h"
#include "content/runner/levels/LevelGenerator.h"
#include "content/runner/levels/LevelPreview.h"
#include "content/runner/levels/LevelSource.h"
#include "content/runner/levels/Playtest.h"
#include "platform/storage/JsonUtility.h"
#include "platform/storage/PngDecoder.h"

namespace content::runner {

CheckReport RunnerLevelKit::Check(const std::filesystem::path& file, int slot) const {
    return CheckFile(file, slot);
}

engine::Result<engine::TexturePtr> RunnerLevelKit::Read(const std::filesystem::path& file) const {
    return engine::PngDecoder::DecodeFile(file, LevelPngLimits());
}

engine::Result<engine::TexturePtr> RunnerLevelKit::Preview(const std::filesystem::path& file) const {
    auto image = Read(file);
    // The error is passed on here because the next step reads Value().
    if (!image) return engine::Result<engine::TexturePtr>::Failure(image.Error());
    return RenderPreview(*image.Value(), LevelNumberOf(file));
}

engine::Result<engine::TexturePtr> RunnerLevelKit::FromSource(std::string_view text,
                                                              std::string_view name) const {
    return ParseLevelSource(text, name);
}

PlaytestResult RunnerLevelKit::Playtest(const std::vector<std::filesystem::path>& files,
                                        const PlaytestOptions& options, const PlayFunction& play) const {
    // The qualifier is needed: inside this method plain Playtest would name the method itself.
    const PlaytestReport report = runner::Playtest(files, options, play);
    PlaytestResult result{.table = FormatPlaytest(report), .json = engine::JsonUtility::ToJson(report)};
    result.allWon = true;
    // One win on any seed is enough for the bot, so 1 of 5 passes. Other policies only need each
    // level to have been playable, and an empty report passes.
    for (const LevelPlaytest& level : report.levels)
        result.allWon =
            result.allWon && level.error.empty() && (level.won > 0 || options.policy != BotPolicy::Bot);
    return result;
}

GenerateResult RunnerLevelKit::Generate(const GenerateRequest& request, const PlayFunction& play) const {
    return GenerateLevel(request, play);
}

} // namespace content::runner

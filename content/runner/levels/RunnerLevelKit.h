// RunnerLevelKit: the runner's level images for the level tool (check, preview, text sources,
// playtests by the runner's bot).
#pragma once

#include "content/common/LevelKit.h"

namespace content::runner {

// Holds no data: every override is const and works from its arguments, so no call leaves anything
// in the object for the next. Playtest and Generate are handed the function that opens a play
// session, which keeps this class from having to start the game itself.
class RunnerLevelKit final : public LevelKit {
public:
    [[nodiscard]] std::string Extension() const override { return ".png"; }
    // The caller supplies slot here, while Preview works its level number out from the file.
    [[nodiscard]] CheckReport Check(const std::filesystem::path& file, int slot) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr> Read(const std::filesystem::path& file) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr>
    Preview(const std::filesystem::path& file) const override;
    [[nodiscard]] engine::Result<engine::TexturePtr> FromSource(std::string_view text,
                                                                std::string_view name) const override;
    [[nodiscard]] PlaytestResult Playtest(const std::vector<std::filesystem::path>& files,
                                          const PlaytestOptions& options,
                                          const PlayFunction& play) const override;
    [[nodiscard]] GenerateResult Generate(const GenerateRequest& request,
                                          const PlayFunction& play) const override;
};

} // namespace content::runner

// HoleLevelKit: the hole's level files as the level tool checks and playtests them.
#pragma once

#include "content/common/DataLevelKit.h"

namespace content::hole {

class HoleLevelKit final : public DataLevelKit {
protected:
    [[nodiscard]] Findings FindingsOf(const std::filesystem::path& file) const override;
};

} // namespace content::hole

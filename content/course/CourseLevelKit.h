// CourseLevelKit: the course's level files as the level tool checks and playtests them.
#pragma once

#include "content/common/DataLevelKit.h"

namespace content::course {

class CourseLevelKit final : public DataLevelKit {
protected:
    [[nodiscard]] Findings FindingsOf(const std::filesystem::path& file) const override;
};

} // namespace content::course

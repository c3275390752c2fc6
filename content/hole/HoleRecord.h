// HoleRecord: the hole scene's own figures in the --report JSON ("hole"): whether the scene
// is loaded, the catches and coins of the run, the hole's scale and growth bar, the level
// progress.
#pragma once

#include "platform/storage/JsonRecord.h"

namespace content::hole {

#define HOLE_RECORD_FIELDS(FIELD)                                                                            \
    FIELD(bool, present, false)                                                                              \
    FIELD(int, swallowed, 0)                                                                                 \
    FIELD(int, runCoins, 0)                                                                                  \
    FIELD(float, holeScale, 1)                                                                               \
    FIELD(float, holeProgress, 0)                                                                            \
    FIELD(float, progress, 0)

struct HoleRecord {
    ENGINE_JSON_RECORD(HOLE_RECORD_FIELDS)
};

/// The current runtime's hole figures (present false outside the hole scene).
[[nodiscard]] HoleRecord ReadHoleRecord();

} // namespace content::hole

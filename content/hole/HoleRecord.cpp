/*
 * Copies the scene's current figures field by field into the record for the report, so a new
 * figure has to be added here too.
 */
#include "content/hole/HoleRecord.h"

#include "content/hole/HoleScene.h"

namespace content::hole {

HoleRecord ReadHoleRecord() {
    const content::hole::HoleFigures f = content::hole::CurrentFigures();
    return {.present = f.present,
            .swallowed = f.swallowed,
            .runCoins = f.runCoins,
            .holeScale = f.holeScale,
            .holeProgress = f.holeProgress,
            .progress = f.progress};
}

} // namespace content::hole

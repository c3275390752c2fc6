/*
 * Copies the hole scene's current figures field by field into the report's own struct, whose
 * header needs no scene content header.
 */
#include "app/HoleReport.h"

#include "content/hole/HoleScene.h"

namespace stackrun {

HoleReport BuildHoleReport() {
    const content::hole::HoleFigures f = content::hole::CurrentFigures();
    return {.present = f.present,
            .swallowed = f.swallowed,
            .runCoins = f.runCoins,
            .holeScale = f.holeScale,
            .holeProgress = f.holeProgress,
            .progress = f.progress};
}

} // namespace stackrun

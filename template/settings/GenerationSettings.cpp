/*
 * Relabels the levels by list position, overwriting any name authored by hand.
 */
#include "template/settings/GenerationSettings.h"

namespace Gulfway {

void GenerationSettings::OnValidate() {
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i].name = "Level " + std::to_string(i + 1);
}

} // namespace Gulfway

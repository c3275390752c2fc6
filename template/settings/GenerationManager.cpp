/*
 * Waking publishes the settings pointer that the static getters dereference.
 */
#include "template/settings/GenerationManager.h"

namespace Gulfway {

void GenerationManager::Awake() {
    settings = generationSettings;
}

} // namespace Gulfway

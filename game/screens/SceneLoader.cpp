#include "game/screens/SceneLoader.h"

#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace Gulfway {

void SceneLoader::LoadScene(std::string_view sceneName) {
    if (engine::SceneManager::HasScene(sceneName)) engine::Time::SetTimeScale(1);
    engine::SceneManager::LoadScene(sceneName); // an unknown name is logged there
}

} // namespace Gulfway

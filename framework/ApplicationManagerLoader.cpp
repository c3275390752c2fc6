/*
 * Creates a new object on each call; the run-once guard sits in AutoLoader, not here.
 */
#include "framework/ApplicationManagerLoader.h"

#include "framework/ApplicationManager.h"
#include "platform/core/GameObject.h"

namespace Torvane::Core {

void ApplicationManagerLoader::Initialize() {
    engine::GameObject::Create("ApplicationManager").AddComponent<ApplicationManager>();
}

} // namespace Torvane::Core

// SceneLoader: goes to another scene by name, with the time scale back at 1 (a run may have
// left the game in slow motion). An unknown name is logged and nothing changes.
#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace Gulfway {

class SceneLoader : public engine::Component {
public:
    void LoadScene(std::string_view sceneName);
};

} // namespace Gulfway

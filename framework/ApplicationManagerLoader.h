// ApplicationManagerLoader: the auto-loaded service that creates the one persistent
// "ApplicationManager" object.
#pragma once

#include "framework/IAutoLoadable.h"

namespace Torvane::Core {

class ApplicationManagerLoader : public IAutoLoadable {
public:
    /// Creates the "ApplicationManager" object with its component (whose creation step runs at
    /// once). Run by AutoLoader.
    static void Initialize();
};

} // namespace Torvane::Core

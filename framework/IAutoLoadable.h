// IAutoLoadable: the marker of the framework services that the start-up hook brings up.
//
// A service implementing it has a static initialiser `static void Initialize()` that
// AutoLoader runs once, before the first scene. The services are only ever used through their
// static members; the marker is never instantiated.
#pragma once

namespace Torvane::Core {

class IAutoLoadable {
protected:
    IAutoLoadable() = default;
    ~IAutoLoadable() = default;
};

} // namespace Torvane::Core

// RenderListed<T>: the base of the components the render system lists while they are enabled
// (renderers, cameras, lights, fog). Derived classes that override OnEnable or OnDisable call
// these. The members are defined, and instantiated for those four, with the render system.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/RenderLink.h"

namespace engine {

template <class T>
class RenderListed : public Component {
public:
    /// Lists the component with the current runtime's render system, if it has one.
    void OnEnable() override;
    /// Unlists it from the system that lists it.
    void OnDisable() override;

private:
    friend class RenderSystem;
    RenderLink _link;
};

} // namespace engine

/*
 * Registers enabled fog with the render system, if one exists, and unregisters through its link.
 */
#include "platform/render/Fog.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void Fog::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
}

void Fog::OnDisable() {
    if (_link.system) _link.system->Unregister(*this);
}

} // namespace engine

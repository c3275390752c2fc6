/*
 * Registers an enabled light with the render system, if one exists, and unregisters through its
 * link.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Register(*this);
}

void Light::OnDisable() {
    if (_link.system) _link.system->Unregister(*this);
}

} // namespace engine

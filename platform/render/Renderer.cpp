#include "platform/render/Renderer.h"

namespace engine {

const MaterialPtr& Renderer::SharedMaterial() const {
    static const MaterialPtr none;
    return _materials.empty() ? none : _materials.front();
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
}

} // namespace engine

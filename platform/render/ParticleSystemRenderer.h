// ParticleSystemRenderer: draws the particles of the ParticleSystem on its object as small
// meshes (cubes by default), instanced, with its first material; each particle's colour
// multiplies the material colour.
#pragma once

#include "platform/core/Mesh.h"
#include "platform/core/Ref.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
public:
    /// The mesh of one particle (a unit cube when null).
    MeshPtr mesh;

    void Submit(RenderQueue& queue) override;

private:
    Ref<ParticleSystem> _system;
};

} // namespace engine

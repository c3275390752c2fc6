/*
 * Turns each live particle into one mesh submission, reading size and colour from the particle
 * system and skipping those with no size or out of view.
 */
#include "platform/render/ParticleSystemRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/RenderQueue.h"

namespace engine {
namespace {
// Built on first use and shared by all renderers without their own mesh.
const MeshPtr& UnitCube() {
    static const MeshPtr cube = Mesh::CreateBox();
    return cube;
}
} // namespace

void ParticleSystemRenderer::Submit(RenderQueue& queue) {
    ParticleSystem* system = _system.Get();
    // Looks the system up again on each call until one is found.
    if (!system) {
        system = GetComponent<ParticleSystem>();
        _system = system;
    }
    const MaterialPtr& material = SharedMaterial();
    if (!system || !material || !system->IsPlaying()) return;
    const MeshPtr& m = mesh ? mesh : UnitCube();
    for (const ParticleSystem::Particle& p : system->Particles()) {
        const float size = system->SizeOf(p);
        if (size <= 0 || !queue.IsVisible(p.position, size)) continue;
        // On a unit cube, the uniform scale makes size the edge length.
        const Matrix4x4 model =
            Matrix4x4::TRS(p.position, Quaternion::AngleAxis(p.angle, p.axis), Vector3(size, size, size));
        queue.AddMesh(m, material, model, system->ColorOf(p));
    }
}

} // namespace engine

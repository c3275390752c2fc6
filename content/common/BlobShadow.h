// BlobShadow: a soft dark disc on the ground under something that moves (the runner's tower,
// a jumping player), so its height and where it stands read at a glance without real shadows.
// The disc is an object of its own: it takes its target's place on the ground each LateUpdate,
// neither its height nor its turn, and narrows as the target rises. It hides while the target
// is inactive and goes when the target is destroyed. Every game builds its shadows with
// AddBlobShadow.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {

class BlobShadow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float radius = 1.0f;  ///< on the ground, with the target at `lift` above it
    float groundY = 0.0f; ///< the height of the surface it lies on
    float lift = 0.0f;    ///< the target's height above the ground when it stands on it
    /// Height above standing at which the disc has narrowed to half.
    float halfAtHeight = 6.0f;

    void LateUpdate() override;
    /// Puts the disc under the target now (a reset need not wait for the next frame).
    void Follow();

private:
    engine::Ref<engine::Renderer> _renderer;
};

/// The dark, half-transparent disc material shadows share.
[[nodiscard]] const engine::MaterialPtr& BlobShadowMaterial();
/// A flat disc mesh of radius 0.5 facing up.
[[nodiscard]] const engine::MeshPtr& BlobShadowMesh();
/// A shadow object (a scene root) under `target`.
BlobShadow& AddBlobShadow(engine::Transform& target, float radius, float groundY, float lift = 0.0f);

} // namespace content

// BlobShadow: a soft dark disc on the ground under something that moves (the runner's tower,
// a jumping player, a shuttling block, a swinging bob, a crate in the air), so its height and
// where it stands read at a glance without real shadows.
// The disc is an object of its own: it takes its target's place on the ground each LateUpdate,
// neither its height nor its turn, and narrows as the target rises. The ground is a fixed height
// (the runner's road), or with `reach` the first solid surface under the target (a course's
// track, the top of a block it stands on); over no surface within reach (a gap) it hides rather
// than float. It hides while the target is inactive and goes when the target is destroyed.
// Every game builds its shadows with AddBlobShadow or AddSurfaceShadow.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace content {

/// How far over its surface a disc lies unless told: clear of the flat marks the course and the
/// hole paint on their ground (at most 0.06 up) by more than a 16-bit depth step at their fog end.
inline constexpr float BlobShadowAbove = 0.1f;

class BlobShadow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float radius = 1.0f;  ///< on the ground, with the target at `lift` above it
    float groundY = 0.0f; ///< the height of the surface it lies on, when `reach` is 0
    float lift = 0.0f;    ///< the target's height above the ground when it stands on it
    /// Height above standing at which the disc has narrowed to half.
    float halfAtHeight = 6.0f;
    /// Above 0: how far under the target a solid surface is looked for (triggers never count).
    float reach = 0.0f;
    float above = BlobShadowAbove; ///< how far over the surface the disc lies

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
/// A shadow object (a scene root) under `target`, on the ground at `groundY`.
BlobShadow& AddBlobShadow(engine::Transform& target, float radius, float groundY, float lift = 0.0f);
/// A shadow under `target` on whatever solid surface lies below it. With a `holder` (standing
/// at the origin, unscaled) the shadow is its child, so it goes at once with what holds it.
BlobShadow& AddSurfaceShadow(engine::Transform& target, float radius, float lift,
                             engine::Transform* holder = nullptr);

} // namespace content

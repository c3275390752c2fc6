#include "content/common/BlobShadow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace content {
namespace {

engine::MeshPtr MakeDisc(int segments) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "BlobShadow";
    mesh->vertices.push_back(engine::Vector3::Zero());
    mesh->normals.push_back(engine::Vector3::Up());
    mesh->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float c = std::cos(a), s = std::sin(a);
        mesh->vertices.push_back({0.5f * c, 0, 0.5f * s});
        mesh->normals.push_back(engine::Vector3::Up());
        mesh->uv.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) {
        const auto rim = static_cast<std::uint32_t>(1 + i);
        // Wound as the engine's upward plane: the disc faces +y.
        mesh->indices.insert(mesh->indices.end(), {rim, 0u, rim + 1});
    }
    mesh->RecalculateBounds();
    return mesh;
}

} // namespace

const engine::MaterialPtr& BlobShadowMaterial() {
    static const engine::MaterialPtr material = [] {
        auto m =
            std::make_shared<engine::Material>(engine::ShaderKind::Transparent, engine::Color(0, 0, 0, 0.3f));
        m->name = "BlobShadow";
        return m;
    }();
    return material;
}

const engine::MeshPtr& BlobShadowMesh() {
    static const engine::MeshPtr mesh = MakeDisc(24);
    return mesh;
}

void BlobShadow::Follow() {
    engine::Renderer* renderer = _renderer.Get();
    if (!renderer) {
        renderer = GetComponent<engine::Renderer>();
        _renderer = engine::Ref<engine::Renderer>(renderer);
    }
    const engine::Transform* followed = target.Get();
    if (!followed) {
        engine::Destroy(GetGameObject()); // its target is gone for good (a character rebuilt per run)
        return;
    }
    const engine::Vector3 at = followed->Position();
    bool shown = followed->GetGameObject().ActiveInHierarchy();
    float ground = groundY;
    if (shown && reach > 0) {
        // From the target's own middle: a ray leaves the collider it starts in unhit.
        engine::RaycastHit hit;
        shown = engine::Physics::Raycast(at, engine::Vector3::Down(), hit, reach,
                                         engine::Physics::DefaultRaycastLayers,
                                         engine::QueryTriggerInteraction::Ignore);
        if (shown) ground = hit.point.y;
    }
    // Sunk under its ground (into a hole, through the road): nothing of it is left to shade it.
    shown = shown && at.y > ground - 0.05f;
    if (renderer) renderer->SetEnabled(shown);
    if (!shown) return;
    const float height = std::max(0.0f, at.y - ground - lift);
    // Shrinks with its target (a catch shrinks as it drops into the hole).
    const float size = 2.0f * radius * std::fabs(followed->LocalScale().x) *
                       std::max(0.35f, halfAtHeight / (halfAtHeight + height));
    engine::Transform& t = GetTransform();
    t.SetPosition({at.x, ground + above, at.z});
    t.SetLocalScale({size, 1, size});
}

void BlobShadow::LateUpdate() {
    Follow();
}

namespace {

BlobShadow& MakeShadow(engine::Transform& target, engine::Transform* holder) {
    const std::string name = "Shadow " + target.GetGameObject().Name();
    engine::GameObject& go =
        holder ? engine::GameObject::Create(name, *holder) : engine::GameObject::Create(name);
    go.AddComponent<engine::MeshFilter>(BlobShadowMesh());
    go.AddComponent<engine::MeshRenderer>().SetSharedMaterial(BlobShadowMaterial());
    auto& shadow = go.AddComponent<BlobShadow>();
    shadow.target = engine::Ref<engine::Transform>(target);
    return shadow;
}

} // namespace

BlobShadow& AddBlobShadow(engine::Transform& target, float radius, float groundY, float lift) {
    BlobShadow& shadow = MakeShadow(target, nullptr);
    shadow.radius = radius;
    shadow.groundY = groundY;
    shadow.lift = lift;
    shadow.Follow();
    return shadow;
}

BlobShadow& AddSurfaceShadow(engine::Transform& target, float radius, float lift, engine::Transform* holder) {
    BlobShadow& shadow = MakeShadow(target, holder);
    shadow.radius = radius;
    shadow.lift = lift;
    shadow.reach = 40.0f; // deeper than anything in a game stands over the surface below it
    shadow.Follow();
    return shadow;
}

} // namespace content

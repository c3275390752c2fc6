/*
 * Places a copy of the cube template at each vertex of the object's mesh and lets physics weed out
 * the duplicates. Each copy gets its collider settings and a temporary unique name, then an
 * overlap query around it decides whether it is destroyed or kept as a child. The survivors take
 * the template's name once every vertex is done, because the names tell a copy from its neighbours
 * during the pass.
 */
#include "game/level/CubeGenerator.h"

#include <string>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

using engine::GameObject;
using engine::Vector3;

void CubeGenerator::Start() {
    GetTransform().SetPosition(Vector3::Zero());
}

void CubeGenerator::Clear() {
    engine::Transform& t = GetTransform();
    while (t.ChildCount() > 0) {
        GameObject& child = t.GetChild(0).GetGameObject();
        child.GetTransform().SetParent(nullptr);
        engine::DestroyImmediate(child);
    }
}

void CubeGenerator::Generate() {
    // The old cubes have to be gone before the first query, which would otherwise find them and
    // drop new cubes on the same spots.
    Clear();
    prefab = engine::Resources::LoadTemplate(CubeResource); // logs the path when it is missing
    if (!prefab) return;
    GameObject& self = GetGameObject();
    if (auto* renderer = self.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    const engine::MeshFilter* filter = self.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh) {
        engine::Debug::LogError("CubeGenerator \"" + Name() +
                                "\": no mesh to place cubes on; nothing placed");
        return;
    }
    engine::Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const std::vector<Vector3>& vertices = filter->sharedMesh->vertices;
    bool reportedCollider = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Only position and scale place a cube: a vertex at x 0.5 with scale 2 lands 1 unit from
        // the origin. The object's rotation and local scale play no part.
        GameObject& copy = prefab->Instantiate(origin + vertices[i] * scale, engine::Quaternion::Identity());
        if (auto* box = copy.GetComponent<engine::BoxCollider>()) {
            box->SetSize(colliderSize);
            box->SetCenter(colliderCenter);
        } else if (!reportedCollider) {
            reportedCollider = true;
            engine::Debug::LogError(std::string("CubeGenerator: \"") + CubeResource +
                                    "\" has no box collider; its cubes are placed without one");
        }
        std::string name = "N"; // appended, not "N" + ...: GCC 12 warns falsely on that at -O2
        name += std::to_string(i);
        copy.SetName(std::move(name));
        // Tells whether the copy still exists, since the plain reference cannot be used once
        // DestroyImmediate has run.
        engine::Ref<GameObject> alive(copy);
        const Vector3 at = copy.GetTransform().Position();
        engine::Physics::OverlapBox(at, copy.GetTransform().LocalScale() * 0.25f, _overlaps);
        for (const auto& hit : _overlaps) {
            if (!alive) break;
            // The query can return the copy's own collider, so a hit with the same name does not
            // count; the first other one destroys the copy, and the check above then ends the
            // loop.
            if (hit && hit->GetGameObject().Name() != copy.Name()) engine::DestroyImmediate(copy);
        }
        if (alive) copy.GetTransform().SetParent(&t);
    }
    _overlaps.clear();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        t.GetChild(i).GetGameObject().SetName(prefab->Name());
}

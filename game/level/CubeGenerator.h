// CubeGenerator: lays out one cube per vertex of its object's mesh (the resource
// "Obstacles/Cube", at the generator's world position + vertex x scale), dropping every cube
// that overlaps one placed before it, so a mesh that repeats a corner once per face gives one
// cube there. The cubes become the generator's children, replacing what was there.
//
// Notes:
//  - The overlap test is a physics query per cube (a broad-phase search, not a scan of the
//    cubes so far), so it sees every collider in the world, not only the generator's, and
//    it needs the cubes' colliders in the world: call Generate outside a template or scene
//    build.
//  - When it first becomes active the generator moves its object to the world origin.
//  - No "Obstacles/Cube" resource or no mesh is a content error: logged once per Generate,
//    nothing placed.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"

class CubeGenerator : public engine::Component {
public:
    /// The resource path of the cube placed per vertex.
    static constexpr const char* CubeResource = "Obstacles/Cube";

    /// Replaced at every Generate by the resource CubeResource.
    engine::TemplateRef prefab;
    /// Size of each cube's box collider, in the cube's local units.
    engine::Vector3 colliderSize{0.1f, 0.1f, 0.1f};
    /// Centre of each cube's box collider, in the cube's local units.
    engine::Vector3 colliderCenter{0, 0, 0};
    /// World units per mesh unit.
    float scale = 2;

    void Start() override;
    /// Clears, then places the cubes and names them like the template.
    void Generate();
    /// Destroys every child at once.
    void Clear();

private:
    std::vector<engine::Ref<engine::Collider>> _overlaps; // reused by each query
};

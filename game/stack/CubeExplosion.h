// CubeExplosion: a cube that bursts into cubesInRow^3 physical fragments. explode() hides the
// object at once, lays the fragments out as a block of edge cubeSize x cubesInRow around the
// object's position and pushes every rigid body within explosionRadius away from it.
//
// Notes:
//  - Nothing in the game calls explode(); scene content fires it.
//  - The fragments are root objects this component never destroys: whoever fires the burst
//    owns them (Pieces() lists the last burst's), e.g. with a DestroyByTime on each.
//  - Fragments take the object's own material, and pieceLayer, so content can keep them out
//    of the game's collisions.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

class CubeExplosion : public engine::Component {
public:
    /// Edge length of one fragment, world units; also its mass.
    float cubeSize = 0.2f;
    /// Fragments per edge of the block.
    std::int32_t cubesInRow = 5;
    /// Force of the burst (the physics engine's explosion force).
    float explosionForce = 50;
    /// Radius of the burst, world units.
    float explosionRadius = 4;
    /// Upward modifier of the burst.
    float explosionUpward = 0.4f;
    /// Physics layer (0..31) of the fragments.
    int pieceLayer = 0;

    /// Takes the fragments' box mesh and room for a burst's reach, so a burst builds neither.
    void Awake() override;
    void Start() override;
    /// Hides the object, creates the fragments and pushes the bodies around it. Does nothing
    /// while the object is already switched off (a second call would burst a hidden cube).
    void explode();
    /// One fragment: a box with its collider and a rigid body of mass cubeSize, at the block's
    /// cell (x, y, z); a root object owned by the caller.
    engine::GameObject& createPiece(int x, int y, int z);

    /// The fragments of the last burst (those still alive read as empty once destroyed).
    [[nodiscard]] const std::vector<engine::Ref<engine::GameObject>>& Pieces() const { return _pieces; }
    [[nodiscard]] engine::Vector3 CubesPivot() const { return cubesPivot; }

private:
    void ComputePivot();

    float cubesPivotDistance = 0;
    engine::Vector3 cubesPivot;
    engine::MeshPtr _pieceMesh;         // the unit box every fragment shows
    engine::MaterialPtr _pieceMaterial; // the object's own, read when it bursts
    std::vector<engine::Ref<engine::GameObject>> _pieces;
    std::vector<engine::Ref<engine::Collider>> _overlaps; // the burst's reach, kept for its buffer
};

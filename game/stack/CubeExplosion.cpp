/*
 * Replaces an object by a grid of small rigid boxes and pushes them apart. Awake prepares the
 * shared mesh and the overlap buffer; explode() then lays out the grid through createPiece and
 * applies the force to the bodies the overlap query reports. The pivot, the material and the list
 * of pieces are refreshed on each burst that gets past the active test.
 */
#include "game/stack/CubeExplosion.h"

#include <memory>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ProceduralBox.h"
#include "platform/render/Renderer.h"

using engine::GameObject;
using engine::Vector3;

void CubeExplosion::Awake() {
    if (!_pieceMesh) _pieceMesh = engine::ProceduralBox::SharedMesh(Vector3::One());
    // A burst's reach holds the fragments of the last few bursts as well as its own.
    const auto edge = static_cast<std::size_t>(cubesInRow > 0 ? cubesInRow : 0);
    // With the default 5 per edge this is 4 x 125 = 500 entries.
    _overlaps.reserve(4 * edge * edge * edge);
}

void CubeExplosion::Start() {
    ComputePivot();
}

void CubeExplosion::ComputePivot() {
    // The defaults give 0.2 x 5 x 0.5 = 0.5, so cell (0, 0, 0) is placed 0.5 below the object's
    // position on each axis.
    cubesPivotDistance = cubeSize * static_cast<float>(cubesInRow) * 0.5f;
    cubesPivot = Vector3(cubesPivotDistance, cubesPivotDistance, cubesPivotDistance);
}

void CubeExplosion::explode() {
    GameObject& self = GetGameObject();
    if (!self.ActiveSelf()) return;
    // Again here: a burst fired before the first frame, or after the sizes changed, must
    // still be laid out around the object.
    ComputePivot();
    // Dropped first so that a burst takes the renderer's current material, not the one kept from
    // last time.
    _pieceMaterial = nullptr;
    if (auto* renderer = self.GetComponent<engine::MeshRenderer>())
        _pieceMaterial = renderer->SharedMaterial();
    if (!_pieceMaterial) _pieceMaterial = std::make_shared<engine::Material>();
    self.SetActive(false);

    _pieces.clear();
    const int n = cubesInRow > 0 ? cubesInRow : 0;
    _pieces.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    // z runs fastest: with n = 5, cell (1, 2, 3) is entry 38 of _pieces.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int z = 0; z < n; ++z)
                _pieces.emplace_back(createPiece(x, y, z));

    const Vector3 centre = GetTransform().Position();
    // Queried after the pieces exist, so that they can be among the bodies pushed.
    engine::Physics::OverlapSphere(centre, explosionRadius, _overlaps);
    for (const auto& collider : _overlaps) {
        if (!collider) continue;
        if (engine::Rigidbody* body = collider->AttachedRigidbody())
            body->AddExplosionForce(explosionForce, centre, explosionRadius, explosionUpward);
    }
}

GameObject& CubeExplosion::createPiece(int x, int y, int z) {
    // These fallbacks serve a direct call made before any burst. The pivot is not recomputed here,
    // which is why explode() calls ComputePivot first.
    if (!_pieceMesh) _pieceMesh = engine::ProceduralBox::SharedMesh(Vector3::One());
    if (!_pieceMaterial) _pieceMaterial = std::make_shared<engine::Material>();
    GameObject& piece = GameObject::Create("Cube");
    piece.SetLayer(pieceLayer);
    engine::Transform& t = piece.GetTransform();
    t.SetPosition(GetTransform().Position() +
                  Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * cubeSize -
                  cubesPivot);
    t.SetLocalScale(Vector3(cubeSize, cubeSize, cubeSize));
    piece.AddComponent<engine::MeshFilter>(_pieceMesh);
    piece.AddComponent<engine::MeshRenderer>().SetSharedMaterial(_pieceMaterial);
    piece.AddComponent<engine::BoxCollider>();
    piece.AddComponent<engine::Rigidbody>().SetMass(cubeSize);
    return piece;
}

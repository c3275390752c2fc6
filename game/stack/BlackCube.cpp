/*
 * Sends a cube that hits this tile back to its pool, then plays a break burst at its position,
 * tinted with its material's colour or white when it has none.
 */
#include "game/stack/BlackCube.h"

#include "game/common/Names.h"
#include "game/stack/TowerEffects.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Renderer.h"

void BlackCube::OnCollisionEnter(const engine::Collision& collision) {
    engine::GameObject* cube = collision.gameObject.Get();
    if (!cube || (cube->Name() != names::Cube && cube->Name() != "Cube(Clone)")) return;
    // The active check keeps a cube that is already back from being returned twice.
    if (cube->ActiveInHierarchy()) engine::ObjectPool::Return(*cube);
    // The colour is read after the return, as the cube keeps its material in the pool.
    engine::Color tint = engine::Color::White();
    if (auto* renderer = cube->GetComponent<engine::Renderer>(); renderer && renderer->SharedMaterial())
        tint = renderer->SharedMaterial()->GetColor();
    TowerEffects::BreakBurst(cube->GetTransform().Position(), &tint);
}

/*
 * Both trigger events share one helper that switches only the mesh renderer of tower cubes, which
 * is what CubeEnabler::VisibleTowerCubes counts.
 */
#include "game/stack/RoadDownKiller.h"

#include "game/common/Layers.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

void RoadDownKiller::Show(engine::Collider& other, bool visible) {
    engine::GameObject& go = other.GetGameObject();
    if (go.Layer() != layers::TowerCube) return;
    if (auto* renderer = go.GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(visible);
}

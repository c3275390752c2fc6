// RunnerTestKit: helpers the runner's level, stack, shooting and content tests share: the
// runner's parts by name, what the pools have lent out, and placing things by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Names.h"
#include "game/common/ObjectManager.h"
#include "game/common/Runner.h"
#include "game/level/Hole.h"
#include "game/level/LevelLoader.h"
#include "game/level/PlayerController.h"
#include "game/stack/CubeEnabler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/pool/ObjectPool.h"
#include "platform/render/Renderer.h"
#include "tests/game/GameFixture.h"

namespace runnertest {

inline constexpr float kTowerStart = runner::TowerStartY;

/// The scene object `name` (the test fails when it is missing).
inline engine::GameObject& Named(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
}

/// Active children of a pool holder, in order.
inline std::vector<engine::GameObject*> Lent(const char* holder) {
    std::vector<engine::GameObject*> out;
    engine::Transform& t = Named(holder).GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        if (engine::GameObject& go = t.GetChild(i).GetGameObject(); go.ActiveSelf()) out.push_back(&go);
    return out;
}

inline std::size_t LentCount(const char* holder) {
    return Lent(holder).size();
}

inline engine::Transform& Stacks() {
    return *ObjectManager::instance->stacks;
}
inline float TowerY() {
    return Stacks().LocalPosition().y;
}
/// Moves the tower root by whole cubes (as pickups and hits do).
inline void RaiseTower(int cubes) {
    engine::Vector3 p = Stacks().LocalPosition();
    p.y += 0.25f * static_cast<float>(cubes);
    Stacks().SetLocalPosition(p);
}

inline LevelLoader& Loader() {
    return *LevelLoader::_instance;
}
inline Gulfway::Hole& HoleOf() {
    return *Named(names::Hole).GetComponent<Gulfway::Hole>();
}
inline PlayerController& Controller() {
    return *Named(names::Hole).GetComponent<PlayerController>();
}
inline CubeEnabler& Collector() {
    return *Named("Collector").GetComponent<CubeEnabler>();
}
inline engine::Transform& PlayerT() {
    return Named(names::Player).GetTransform();
}

/// The first collider on `go` or below it.
inline engine::Collider& ColliderOf(engine::GameObject& go) {
    auto* c = go.GetComponentInChildren<engine::Collider>(true);
    EXPECT_NE(c, nullptr) << go.Name();
    return *c;
}

inline bool RendererOn(const engine::GameObject& go) {
    const auto* r = go.GetComponent<engine::Renderer>();
    return r && r->Enabled();
}

/// An empty road: four lanes of `columns` transparent pixels.
inline std::shared_ptr<engine::Texture> EmptyLevel(int columns = 8) {
    return gametest::LevelFromRows(
        std::vector<std::string>(4, std::string(static_cast<std::size_t>(columns), '.')));
}

} // namespace runnertest

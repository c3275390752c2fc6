// CubeEnabler: the runner's collector volume. Cubes (layer 15) raise the tower, coins (21)
// are banked at once, and the finish-area blocks (27) spend the tower one cube each until a
// multiplier section, the final finish or the water decides the run. Pickup sounds are
// paced: one every second frame while any are pending, so a burst is heard as a series.
//
// Notes:
//  - The tower height is the local y of ObjectManager.stacks (0.25 a cube); the visible cube
//    count is read from the tower cubes' renderers, which the road-down volume switches.
//  - The multiplier of a block is read from its fourth ancestor, named "FinishMultiplierN".
//  - Once the run has ended (won or lost), finish-area blocks are ignored, so a run pays out
//    and raises LevelFinished once however many blocks the runner still touches.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class CubeEnabler : public engine::Component {
public:
    void Start() override { totalSound = 0; }
    void OnTriggerEnter(engine::Collider& other) override;
    /// Paces the pending cube sounds.
    void LateUpdate() override;

    [[nodiscard]] std::int32_t WhichMultiplier() const { return whichMultiplier; }
    [[nodiscard]] std::int32_t PendingSounds() const { return totalSound; }
    /// Finish blocks (not water) entered during runs so far, never reset: a watcher that
    /// notes the count at a run's start sees when the run reaches the finish.
    [[nodiscard]] std::uint32_t FinishBlocksEntered() const { return finishBlocksEntered; }
    /// Tower cubes whose renderer is on.
    [[nodiscard]] static int VisibleTowerCubes();

private:
    void CollectCube(engine::GameObject& cube);
    void CollectCoin(engine::GameObject& coin);
    void EnterFinishBlock(engine::GameObject& block);
    void ConsumeCube(engine::GameObject& block);
    void FinishLevel();

    std::int32_t whichMultiplier = 0; // kept from run to run
    std::int32_t totalSound = 0;
    std::uint32_t finishBlocksEntered = 0;
    std::int32_t c = 0; // frames with sounds pending; only its parity matters
};

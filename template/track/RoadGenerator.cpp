/*
 * Lays road pieces end to end, drawing them from the pool. Two values drive it: where the next
 * piece goes, and the player z from which progress is measured. A reset sets both before laying
 * pieces, and each frame then compares progress with one road length.
 */
#include "template/track/RoadGenerator.h"

#include "framework/Events.h"
#include "framework/PoolsManager.h"
#include "template/settings/GenerationManager.h"
#include "template/track/PlayerZ.h"
#include "template/track/Road.h"

using Torvane::Events;
using Torvane::Pool::PoolsManager;

namespace Gulfway {

void RoadGenerator::Awake() {
    Events::GamePostReset += {this, &RoadGenerator::OnGamePostReset};
}

void RoadGenerator::OnDestroy() {
    Events::GamePostReset -= {this, &RoadGenerator::OnGamePostReset};
}

void RoadGenerator::OnGamePostReset() {
    const int start = GenerationManager::GetStartRoadPosition();
    playerLastPosition = PlayerZ() + static_cast<float>(start);
    generationPosition = start;
    Generate();
    Generate();
}

void RoadGenerator::Generate() {
    const float z = static_cast<float>(generationPosition);
    PoolsManager::RetrieveElement<Road>([z](Road& road) { road.SetPosition(engine::Vector3(0, 0, z)); });
    generationPosition += GenerationManager::GetRoadLength();
}

// With start 0, length 20 and a player reset at 0, pieces lie at 0 and 20; passing 20 adds one at
// 40.
bool RoadGenerator::IsNeedGeneration() const {
    return PlayerZ() > playerLastPosition + static_cast<float>(GenerationManager::GetRoadLength());
}

void RoadGenerator::Update() {
    if (!IsNeedGeneration()) return;
    // The baseline moves to the player, not by one length: a long jump adds a single piece.
    playerLastPosition = PlayerZ();
    Generate();
}

} // namespace Gulfway

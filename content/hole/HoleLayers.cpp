/*
 * Sets the collision matrix by closing every pair of the four hole layers and then opening the few
 * that should meet; the order matters, as the second step undoes part of the first.
 */
#include "content/hole/HoleLayers.h"

#include <initializer_list>
#include <utility>

#include "platform/core/LayerMask.h"
#include "platform/physics/Physics.h"
#include "template/obstacles/GameLayers.h"

using Gulfway::GameLayers;

namespace content::hole::layers {

void Apply() {
    for (const auto& [layer, name] :
         {std::pair{GameLayers::Magnet, "Magnet"},
          std::pair{GameLayers::HoleLayerChanger, "HoleLayerChanger"}, std::pair{GameLayers::Road, "Road"},
          std::pair{GameLayers::ObstacleOutHole, "ObstacleOutHole"},
          std::pair{GameLayers::ObstacleInHole, "ObstacleInHole"}, std::pair{GameLayers::Cube, "Cube"}})
        engine::LayerMask::SetLayerName(layer, name);

    // ObstacleInHole has no meet call below, so after this loop it touches nothing.
    for (const int own : {GameLayers::Magnet, GameLayers::HoleLayerChanger, GameLayers::ObstacleOutHole,
                          GameLayers::ObstacleInHole})
        for (int other = 0; other < 32; ++other)
            engine::Physics::IgnoreLayerCollision(own, other, true);
    auto meet = [](int a, std::initializer_list<int> others) {
        for (const int b : others)
            engine::Physics::IgnoreLayerCollision(a, b, false);
    };
    // Magnet and HoleLayerChanger are not opened to each other, so the two volumes never trigger
    // one another.
    meet(GameLayers::Magnet, {GameLayers::ObstacleOutHole, GameLayers::Cube});
    meet(GameLayers::HoleLayerChanger, {GameLayers::ObstacleOutHole, GameLayers::Cube});
    // The layer lists itself because the loop above closed that pair too.
    meet(GameLayers::ObstacleOutHole, {GameLayers::Road, GameLayers::ObstacleOutHole, GameLayers::Cube});
    // Pooled obstacles stay kinematic until swallowed: touching one another or the road is
    // work with no effect (the runner keeps these pairs apart too).
    engine::Physics::IgnoreLayerCollision(GameLayers::Cube, GameLayers::Cube, true);
    // Cube and Road are not among the four layers cleared above, so this pair is closed by name.
    engine::Physics::IgnoreLayerCollision(GameLayers::Cube, GameLayers::Road, true);
}

} // namespace content::hole::layers

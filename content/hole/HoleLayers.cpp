/*
 * Builds one collision plan for the physics layers and applies it in a single step at the end. The
 * layers are named first, then the four hole layers are cut off from everything, and last the few
 * pairs that must touch are opened again.
 */
#include "content/hole/HoleLayers.h"

#include <utility>

#include "platform/physics/PhysicsLayers.h"
#include "template/obstacles/GameLayers.h"

using Gulfway::GameLayers;

namespace content::hole::layers {

void Apply() {
    engine::PhysicsLayers plan;
    for (const auto& [layer, name] :
         {std::pair{GameLayers::Magnet, "Magnet"},
          std::pair{GameLayers::HoleLayerChanger, "HoleLayerChanger"}, std::pair{GameLayers::Road, "Road"},
          std::pair{GameLayers::ObstacleOutHole, "ObstacleOutHole"},
          std::pair{GameLayers::ObstacleInHole, "ObstacleInHole"}, std::pair{GameLayers::Cube, "Cube"}})
        plan.Name(layer, name);

    for (const int own : {GameLayers::Magnet, GameLayers::HoleLayerChanger, GameLayers::ObstacleOutHole,
                          GameLayers::ObstacleInHole})
        plan.IgnoreAll(own);
    // These pairs are exceptions to the IgnoreAll loop above, so they have to come after it.
    // ObstacleInHole gets no Meet line and stays cut off, from the road too.
    plan.Meet(GameLayers::Magnet, {GameLayers::ObstacleOutHole, GameLayers::Cube});
    plan.Meet(GameLayers::HoleLayerChanger, {GameLayers::ObstacleOutHole, GameLayers::Cube});
    plan.Meet(GameLayers::ObstacleOutHole, {GameLayers::Road, GameLayers::ObstacleOutHole, GameLayers::Cube});
    // Pooled obstacles stay kinematic until swallowed: touching one another or the road is
    // work with no effect.
    plan.Ignore(GameLayers::Cube, GameLayers::Cube);
    plan.Ignore(GameLayers::Cube, GameLayers::Road);
    plan.Apply();
}

} // namespace content::hole::layers

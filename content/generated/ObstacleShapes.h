// ObstacleShapes: obstacle templates laid out by CubeGenerator from meshes (a sphere, a torus,
// a letter S), registered by path for any scene to copy, and the cube they are made of.
//
// The layouts are made ahead of time: BakeObstacleShapes() builds each shape with a CubeGenerator
// in the current physics world, records where its cubes survived the overlap test, and gives
// the text of ShapesFile, shipped in the assets folder. RegisterObstacleShapes() (called by
// content::RegisterAll, before the first scene) reads that file and registers a template per
// shape that rebuilds exactly those cubes; a shape the file lacks, or holds for another mesh,
// or a missing or broken file, is logged and laid out at load time instead, the same way. A
// copy is then cheap and needs no physics query, and no CubeGenerator rides along (its
// first-active step would move the copy to the world origin).
//
// A copy of a shape is a root named like the shape with one child "Cube" per cube: a box of
// edge CubeEdge with a box collider of the same size and a kinematic rigid body, on layer 0.
// Scenes set the layer, the body and any obstacle component on the children as they need.
#pragma once

#include <string>
#include <string_view>

namespace content::generated {

/// The cube CubeGenerator places per vertex (the path it loads).
inline constexpr const char* CubePath = "Obstacles/Cube";
inline constexpr const char* SpherePath = "Obstacles/Shapes/Sphere";
inline constexpr const char* TorusPath = "Obstacles/Shapes/Torus";
inline constexpr const char* LetterPath = "Obstacles/Shapes/LetterS";
/// Edge of one cube, world units.
inline constexpr float CubeEdge = 0.36f;
/// World units per mesh unit used for every shape.
inline constexpr float ShapeScale = 3.0f;

/// The baked layouts, relative to the assets folder (Application::DataPath()).
inline constexpr const char* ShapesFile = "obstacles/shapes.txt";

/// Registers CubePath and the three shapes, from ShapesFile where it holds them. A shape laid
/// out at load time needs the current runtime's physics world; without one it is not
/// registered (logged).
void RegisterObstacleShapes();

/// Lays the three shapes out in the current physics world (none without one, logged) and
/// returns the text ShapesFile should hold.
[[nodiscard]] std::string BakeObstacleShapes();

} // namespace content::generated

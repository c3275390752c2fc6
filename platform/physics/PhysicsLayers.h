// PhysicsLayers: the layers a scene declares, their names and which pairs of them collide, set
// as a whole when the scene is built. A scene load forgets the last scene's (names back to the
// engine's own, every pair colliding), so one game's layers never reach another's scene; a
// declaration starts from that state too.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace engine {

class PhysicsLayers {
public:
    PhysicsLayers();

    /// Names a layer (the engine's own names stay unless renamed).
    void Name(int layer, std::string name);
    /// Layers a and b pass through each other (or collide again).
    void Ignore(int a, int b, bool ignore = true);
    /// Every pair among `layers` ignored.
    void IgnoreAmong(std::initializer_list<int> layers);
    /// Layer `a` ignores every layer (or collides with every one again).
    void IgnoreAll(int a, bool ignore = true);
    /// Layer `a` collides with each of `others`.
    void Meet(int a, std::initializer_list<int> others);
    [[nodiscard]] bool Collide(int a, int b) const;

    /// Makes these the current scene's layer names and the current physics world's matrix.
    void Apply() const;

private:
    std::array<std::string, 32> _names; // empty: the engine's name, if any
    std::array<std::uint32_t, 32> _rows;
};

} // namespace engine

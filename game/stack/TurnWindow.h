// TurnWindow: keeps the level's coins turning only where the main camera could see them. A coin
// farther along the road from the camera than anything its view reaches sleeps (its turn keeps
// its clock and costs nothing); it wakes before it can be seen, turned exactly as far as if it
// had never slept. The view reaches the far plane's corner or the fog's end, the nearer: past
// the fog's end a coin is drawn in the fog's colour over ground of that colour, whatever its
// turn. The level loader hands it each coin it lays out, in road order.
#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RotateCoin;

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

class TurnWindow : public engine::Component {
public:
    /// Added to what the camera reaches: how far the camera may move between this update and
    /// the frame's drawing, with room to spare.
    static constexpr float Margin = 30.0f;

    /// Forgets the coins of the last level.
    void Clear();
    /// A coin just laid out (its turn starts by itself).
    void Add(engine::GameObject& coin);
    void Update() override;

    /// How far from `camera`, in any direction, a point it draws can be, and within `fogEnd`.
    [[nodiscard]] static float Reach(const engine::Camera& camera,
                                     float fogEnd = std::numeric_limits<float>::infinity());
    /// Coins whose turns sleep now (for tests).
    [[nodiscard]] std::size_t Sleeping() const;

private:
    struct Entry {
        float z = 0;
        engine::Ref<engine::Transform> spin;
        bool asleep = false;
    };
    void Rest(std::size_t begin, std::size_t end);
    void Wake(std::size_t begin, std::size_t end);

    std::vector<Entry> _entries;        // by z
    std::vector<std::size_t> _restless; // outside the window, not asleep yet (a turn not started)
    std::size_t _begin = 0, _end = 0;   // the entries inside the window
    bool _sorted = true;
};

// Projectile: one shot of the gun. It flies straight ahead, tests the stretch it is about to
// cover for a wall block (plus a small skin), lives `lifetime` seconds and dies on its first
// hit. A hit scores a point and takes `damage` hit points off the block; a block at 0 or
// below breaks into a column of particle bursts, stops the shooting and goes back to its pool.
#pragma once

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/render/Material.h"

class Projectile : public engine::Component {
public:
    std::uint32_t collisionMask = 0; ///< layers of wall-block colliders
    engine::Color trailColour = engine::Color::White();
    float speed = 50; ///< world units per second; the gun sets its muzzle velocity
    /// The trail's material already tinted trailColour, shared by a gun's shots (the gun sets
    /// it); when null the projectile tints a copy of its own.
    engine::MaterialPtr tintedTrail;

    void SetSpeed(float newSpeed) { speed = newSpeed; }
    /// The hit handling; `hitPoint` is not used.
    void OnHitObject(engine::Collider& collider, engine::Vector3 hitPoint);

    /// Schedules the self-destruction `lifetime` seconds on.
    void Awake() override;
    /// The start-up overlap and the trail's tint.
    void Start() override;
    void Update() override;

    /// Hit points a shot takes off a block unless its template says otherwise.
    static constexpr float DefaultDamage = 2;
    float damage = DefaultDamage;
    float lifetime = 1;
    float skinWidth = 0.1f;

    /// Bursts a block `height` world units tall breaks into, one every 4 units up from its foot.
    [[nodiscard]] static constexpr int BreakBursts(float height) {
        const int h = static_cast<int>(height);
        return h >= -3 ? h / 4 + 1 : 0;
    }

private:
    /// Breaks a block whose hit points are spent: the burst, the gun released, the block back to its pool.
    void BreakBlock(engine::GameObject& block, float y, engine::Color blockColor);

    bool _spent = false; // it dies on its first hit
};

// ParticleSystem: a burst of small particles that fly out from the object, fall, spin and
// shrink. A burst is emitted each time the component is enabled (pooled effect objects burst
// when they are handed out); particles live in world space. The ParticleSystemRenderer on the
// same object draws them with its material, whose colour the game sets.
//
// Randomness is deterministic: each system has its own generator, seeded from engine::Random
// the first time it bursts (or from `randomSeed`), so one burst draws one value from the
// engine's stream whatever its particle count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {

class ParticleSystem : public Component {
public:
    /// Particles a system has room for from its construction (more than any content burst),
    /// so bursting allocates nothing; a larger emission still grows the room.
    static constexpr std::size_t ReservedParticles = 48;

    ParticleSystem() { _particles.reserve(ReservedParticles); }

    struct Particle {
        Vector3 position;       ///< world
        Vector3 velocity;       ///< world units per second
        Vector3 axis;           ///< spin axis (unit)
        float angle = 0;        ///< degrees about axis
        float angularSpeed = 0; ///< degrees per second
        float age = 0;          ///< seconds
        float lifetime = 1;     ///< seconds
        float size = 0.2f;      ///< world units at age 0
    };

    int burstCount = 24;               ///< particles per burst
    float startLifetime = 0.7f;        ///< seconds; each particle lives 60..100 % of it
    float startSpeed = 5.0f;           ///< world units per second; each particle 50..100 % of it
    float startSize = 0.2f;            ///< world units; each particle 70..100 % of it
    float gravityModifier = 1.0f;      ///< times 9.81 units per second squared, downwards
    float shapeRadius = 0.2f;          ///< particles start inside this sphere around the object
    float coneAngle = 180.0f;          ///< spread around the object's up axis, degrees (180: all ways)
    Color startColor = Color::White(); ///< multiplies the material colour
    bool playOnEnable = true;
    bool shrink = true;           ///< size falls to 0 over the life
    bool fadeOut = false;         ///< alpha falls to 0 over the life
    std::uint32_t randomSeed = 0; ///< 0: drawn from engine::Random at the first burst

    /// Adds `count` particles at the object's position.
    void Emit(int count);
    /// Clears and emits one burst.
    void Play();
    void Clear() { _particles.clear(); }
    /// Whether any particle is alive.
    [[nodiscard]] bool IsPlaying() const { return !_particles.empty(); }
    [[nodiscard]] const std::vector<Particle>& Particles() const { return _particles; }
    /// Colour of a particle now (startColor, faded when fadeOut).
    [[nodiscard]] Color ColorOf(const Particle& p) const;
    /// Edge length of a particle now.
    [[nodiscard]] float SizeOf(const Particle& p) const;

    void OnEnable() override;
    void Update() override;

private:
    [[nodiscard]] float NextFloat(); // uniform 0..1
    std::vector<Particle> _particles;
    std::uint32_t _state[4] = {0, 0, 0, 0};
    bool _seeded = false;
    bool _anchorPending = false; // the object may be placed right after it was enabled
    Vector3 _origin;
};

} // namespace engine

/*
 * Simulates bursts of particles on the CPU with a private random generator. Enabling may call
 * Play, which clears and emits; Emit draws each particle's start values, and Update then ages,
 * moves and removes them. ColorOf and SizeOf derive the current look from age over lifetime
 * without changing the particle.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace engine {
namespace {
std::uint32_t Rotl(std::uint32_t x, int k) {
    // k must be 1 to 31, because a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
} // namespace

float ParticleSystem::NextFloat() {
    if (!_seeded) {
        std::uint32_t s = randomSeed != 0 ? randomSeed : Random::NextUInt();
        for (std::uint32_t& word : _state) { // splitmix32 spreads one seed over the state
            s += 0x9e3779b9u;
            std::uint32_t z = s;
            z = (z ^ (z >> 16)) * 0x85ebca6bu;
            z = (z ^ (z >> 13)) * 0xc2b2ae35u;
            word = z ^ (z >> 16);
        }
        // An all-zero state would stay zero forever and yield only zeros.
        if ((_state[0] | _state[1] | _state[2] | _state[3]) == 0) _state[0] = 1;
        _seeded = true;
    }
    // xoshiro128**
    const std::uint32_t result = Rotl(_state[1] * 5, 7) * 9;
    const std::uint32_t t = _state[1] << 9;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = Rotl(_state[3], 11);
    // The top 24 bits fit a float exactly, so the result reaches at most 16777215/16777216 and
    // stays below 1.
    return static_cast<float>(result >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion rotation = t.Rotation();
    const float cosCone = std::cos(Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    _particles.reserve(_particles.size() + static_cast<std::size_t>(count));
    // With a fixed seed, the number and order of NextFloat draws decide the burst, so adding or
    // moving one changes every later value.
    for (int i = 0; i < count; ++i) {
        Particle p;
        // Direction uniform over the spherical cap around up.
        const float cosTheta = 1.0f + (cosCone - 1.0f) * NextFloat();
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = 2.0f * Mathf::PI * NextFloat();
        const Vector3 dir = rotation * Vector3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        // The cube root evens out density by volume: a draw of 0.125 gives half the radius, not an
        // eighth.
        const float r = shapeRadius * std::cbrt(NextFloat());
        p.position = origin + dir * r;
        p.velocity = dir * (startSpeed * (0.5f + 0.5f * NextFloat()));
        p.axis = Vector3(NextFloat() - 0.5f, NextFloat() - 0.5f, NextFloat() - 0.5f).Normalized();
        // A zero vector has no direction to spin about, so up stands in.
        if (p.axis == Vector3::Zero()) p.axis = Vector3::Up();
        p.angle = 360.0f * NextFloat();
        p.angularSpeed = 90.0f + 360.0f * NextFloat();
        // The floor keeps the lifetime above zero, since ColorOf and SizeOf divide by it.
        p.lifetime = std::max(0.01f, startLifetime * (0.6f + 0.4f * NextFloat()));
        p.size = startSize * (0.7f + 0.3f * NextFloat());
        _particles.push_back(p);
    }
    _origin = origin;
    _anchorPending = true;
}

void ParticleSystem::Play() {
    Clear();
    Emit(burstCount);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = startColor;
    if (fadeOut) c.a *= Mathf::Clamp01(1.0f - p.age / p.lifetime);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // At age 0.35 of a 0.7 second life, the size is half.
    return shrink ? p.size * Mathf::Clamp01(1.0f - p.age / p.lifetime) : p.size;
}

void ParticleSystem::Update() {
    if (_particles.empty()) return;
    // Moves the burst by however far the object travelled since Emit, before the first step. Later
    // moves leave the particles behind in world space.
    if (_anchorPending) {
        // A pooled object is often placed after it was enabled: follow it once.
        const Vector3 shift = GetTransform().Position() - _origin;
        if (shift != Vector3::Zero())
            for (Particle& p : _particles)
                p.position += shift;
        _anchorPending = false;
    }
    const float dt = Time::DeltaTime();
    const Vector3 gravity(0, -9.81f * gravityModifier, 0);
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so this step's gravity already affects the move.
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.angle += p.angularSpeed * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
}

} // namespace engine

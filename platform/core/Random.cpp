/*
 * Draws advance one process-wide four-word state, so a result depends on the seed and on how many
 * draws came before. The integer, float and geometric methods all reduce to NextUInt. Without
 * InitState the sequence starts from fixed constants and still repeats.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::uint32_t gState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};

std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

std::uint32_t SplitMix(std::uint32_t& s) {
    std::uint32_t z = (s += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
} // namespace

void Random::InitState(std::uint32_t seed) {
    std::uint32_t s = seed;
    for (auto& word : gState)
        word = SplitMix(s);
    // An all-zero state maps to itself, so NextUInt would return 0 forever.
    if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

std::uint32_t Random::NextUInt() {
    const std::uint32_t result = Rotl(gState[1] * 5, 7) * 9;
    const std::uint32_t t = gState[1] << 9;
    gState[2] ^= gState[0];
    gState[3] ^= gState[1];
    gState[1] ^= gState[2];
    gState[0] ^= gState[3];
    gState[2] ^= t;
    gState[3] = Rotl(gState[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw, so the sequence stays where it was.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first because max - min can overflow int. Range(-2, 3) has span 5; a draw of
    // 0x80000000 gives r = 2, so the result is 0.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift: unbiased enough for game ranges and branch-free.
    const std::uint64_t r = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::Value() {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vector3 Random::OnUnitSphere() {
    const float z = Range(-1.0f, 1.0f);
    const float a = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return Vector3(r * std::cos(a), r * std::sin(a), z);
}

Vector3 Random::InsideUnitSphere() {
    // Volume grows with the radius cubed; the cube root stops points crowding the centre.
    return OnUnitSphere() * std::cbrt(Value());
}

Vector2 Random::InsideUnitCircle() {
    const float a = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(Value());
    return Vector2(r * std::cos(a), r * std::sin(a));
}

} // namespace engine

/*
 * Collects layer names and a 32 by 32 table of colliding pairs, then hands both over in one go.
 * Each row is a bit mask, and edits go through Ignore, which writes both rows of a pair so the
 * table stays symmetric. Nothing reaches the engine before Apply, and a later edit of a pair
 * overrides an earlier one.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/core/Debug.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Valid(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Debug::LogError(std::string("PhysicsLayers.") + what + ": layers must be 0..31, got " +
                    std::to_string(layer));
    return false;
}

} // namespace

PhysicsLayers::PhysicsLayers() {
    _rows.fill(LayerMask::All);
}

void PhysicsLayers::Name(int layer, std::string name) {
    if (Valid(layer, "Name")) _names[static_cast<std::size_t>(layer)] = std::move(name);
}

void PhysicsLayers::Ignore(int a, int b, bool ignore) {
    if (!Valid(a, "Ignore") || !Valid(b, "Ignore")) return;
    const auto set = [ignore](std::uint32_t& row, int bit) {
        if (ignore)
            row &= ~LayerMask::Bit(bit);
        else
            row |= LayerMask::Bit(bit);
    };
    set(_rows[static_cast<std::size_t>(a)], b);
    set(_rows[static_cast<std::size_t>(b)], a);
}

// Both loops run over the whole list, so a layer also stops colliding with itself: {3, 5} clears
// 3-3, 3-5 and 5-5.
void PhysicsLayers::IgnoreAmong(std::initializer_list<int> layers) {
    for (const int a : layers)
        for (const int b : layers)
            Ignore(a, b);
}

void PhysicsLayers::IgnoreAll(int a, bool ignore) {
    for (int other = 0; other < 32; ++other)
        Ignore(a, other, ignore);
}

// Belongs after IgnoreAll: IgnoreAll(4) then Meet(4, {0}) leaves layer 4 colliding with layer 0
// alone.
void PhysicsLayers::Meet(int a, std::initializer_list<int> others) {
    for (const int b : others)
        Ignore(a, b, false);
}

bool PhysicsLayers::Collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_rows[static_cast<std::size_t>(a)] & LayerMask::Bit(b)) != 0;
}

void PhysicsLayers::Apply() const {
    // Reset first, or names from an earlier Apply would linger on layers left unnamed here.
    LayerMask::ResetNames();
    for (int i = 0; i < 32; ++i)
        if (!_names[static_cast<std::size_t>(i)].empty())
            LayerMask::SetLayerName(i, _names[static_cast<std::size_t>(i)]);
    if (PhysicsWorld* world = PhysicsWorld::Current())
        world->SetLayerMatrix(_rows);
    else
        Debug::LogWarning("PhysicsLayers.Apply: no physics world; only the names are set");
}

} // namespace engine

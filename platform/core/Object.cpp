/*
 * Ties each object's lifetime to a table slot: construction acquires it, MarkDead empties it, and
 * destruction frees it. gLive follows the filled slots, rising in Acquire and falling in Kill, so
 * an object must be killed exactly once.
 */
#include "platform/core/Object.h"

#include <cassert>

namespace engine {
namespace {
std::size_t gLive = 0;
} // namespace

ObjectId ObjectTable::Acquire(Object* object) {
    auto& slots = Slots();
    const std::uint32_t index = slots.Allocate();
    slots[index] = object;
    ++gLive;
    return {index, slots.Generation(index)};
}

void ObjectTable::Kill(ObjectId id) {
    auto& slots = Slots();
    assert(slots.Find(id.index, id.generation) && slots[id.index] != nullptr);
    // Handles read empty from now on; the slot stays reserved until Release.
    slots[id.index] = nullptr;
    --gLive;
}

void ObjectTable::Release(ObjectId id) {
    Slots().Free(id.index);
}

std::size_t ObjectTable::LiveCount() {
    return gLive;
}

bool ObjectTable::Validate() {
    auto& slots = Slots();
    if (!slots.Validate()) return false;
    bool ok = true;
    std::size_t alive = 0;
    slots.ForEachLive([&](std::uint32_t index, Object* object) {
        // Killed objects awaiting destruction still hold a slot but are no longer in gLive.
        if (!object) return;
        ++alive;
        ok = ok && object->Id() == ObjectId{index, slots.Generation(index)} && object->IsAlive();
    });
    return ok && alive == gLive;
}

Object::Object()
    : _id(ObjectTable::Acquire(this)) {}

Object::~Object() {
    // Covers an object deleted without MarkDead; after MarkDead, _alive is false and a second Kill
    // is avoided.
    if (_alive) ObjectTable::Kill(_id);
    ObjectTable::Release(_id);
}

void Object::MarkDead() {
    if (!_alive) return;
    _alive = false;
    ObjectTable::Kill(_id);
}

} // namespace engine

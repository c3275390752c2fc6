#include "platform/core/Object.h"

#include <cassert>

namespace engine {
namespace {
std::uint32_t gNextGeneration = 1;
std::uint32_t gFreeHead = 0; // 1-based index of the first free slot; 0 = none
std::size_t gLive = 0;
} // namespace

ObjectId ObjectTable::Acquire(Object* object) {
    auto& slots = Slots();
    std::uint32_t index;
    if (gFreeHead != 0) {
        index = gFreeHead - 1;
        gFreeHead = slots[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = object;
    slot.generation = gNextGeneration++;
    slot.nextFree = 0;
    ++gLive;
    return {index, slot.generation};
}

void ObjectTable::Kill(ObjectId id) {
    auto& slots = Slots();
    assert(id.index < slots.size() && slots[id.index].generation == id.generation);
    // A generation of 0 matches no handle; the slot stays reserved until Release.
    slots[id.index].generation = 0;
    slots[id.index].object = nullptr;
    --gLive;
}

void ObjectTable::Release(ObjectId id) {
    auto& slots = Slots();
    slots[id.index].nextFree = gFreeHead;
    gFreeHead = id.index + 1;
}

std::size_t ObjectTable::LiveCount() { return gLive; }

Object::Object() : _id(ObjectTable::Acquire(this)) {}

Object::~Object() {
    if (_alive) ObjectTable::Kill(_id);
    ObjectTable::Release(_id);
}

void Object::MarkDead() {
    if (!_alive) return;
    _alive = false;
    ObjectTable::Kill(_id);
}

} // namespace engine

// SlotTable<T>: records in numbered slots that are reused, the most recently freed first. Each
// slot has a generation that moves on whenever the slot is freed, so a (slot, generation) pair
// names one use of a slot: a stale pair is detected, never followed.
//
// Notes:
//  - A reused slot's record keeps what its last user left (buffers keep their capacity); the
//    code that allocates sets what it uses. A free slot's record stays readable, so a slot
//    number still queued somewhere can be looked at and found unused.
//  - operator[] is for slot numbers the caller made: it checks the bounds in debug and
//    sanitizer builds (an assert, active unless NDEBUG). Find is for pairs that may be stale
//    and checks in every build.
//  - Records move when the table grows; hold slot numbers, never record addresses.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SlotTable {
public:
    using Index = std::uint32_t;
    /// "No slot" in a free list.
    static constexpr Index kNone = ~Index{0};

    /// A free slot, now live. Its generation is never 0 (0 names nothing).
    [[nodiscard]] Index Allocate() {
        Index index;
        if (_freeHead != kNone) {
            index = _freeHead;
            _freeHead = _entries[index].next;
        } else {
            assert(_entries.size() < kLive && "slot table full");
            index = static_cast<Index>(_entries.size());
            _entries.emplace_back();
        }
        _entries[index].next = kLive;
        ++_live;
        return index;
    }

    /// Frees a live slot; its generation moves on, so pairs naming this use go stale.
    void Free(Index index) {
        Entry& e = Checked(index);
        assert(e.next == kLive && "slot freed twice");
        if (++e.generation == 0) e.generation = 1;
        e.next = _freeHead;
        _freeHead = index;
        --_live;
    }

    /// The record of a slot below SlotCount() (asserted in debug and sanitizer builds).
    template <std::integral I>
    [[nodiscard]] T& operator[](I index) {
        return Checked(ToIndex(index)).value;
    }
    template <std::integral I>
    [[nodiscard]] const T& operator[](I index) const {
        return Checked(ToIndex(index)).value;
    }

    /// The record that `(index, generation)` names, or nullptr when that use has ended or the
    /// slot never existed. (Freeing moves the generation on, so a match means live.)
    [[nodiscard]] T* Find(Index index, Index generation) {
        if (index >= _entries.size()) return nullptr;
        Entry& e = _entries[index];
        return e.generation == generation ? &e.value : nullptr;
    }
    [[nodiscard]] const T* Find(Index index, Index generation) const {
        return const_cast<SlotTable*>(this)->Find(index, generation);
    }

    /// The current generation of a slot that exists (live or free).
    template <std::integral I>
    [[nodiscard]] Index Generation(I index) const {
        const Index i = ToIndex(index);
        assert(i < _entries.size() && "slot out of range");
        return _entries[i].generation;
    }
    /// True for a slot in range that is in use.
    template <std::integral I>
    [[nodiscard]] bool IsLive(I index) const {
        if (!std::in_range<Index>(index)) return false;
        const auto i = static_cast<Index>(index);
        return i < _entries.size() && _entries[i].next == kLive;
    }

    /// Slots in use.
    [[nodiscard]] std::size_t LiveCount() const { return _live; }
    /// Slots ever made (live and free); slot numbers are below this.
    [[nodiscard]] std::size_t SlotCount() const { return _entries.size(); }

    /// Calls fn(index, record) for every live slot, lowest slot first.
    template <class F>
    void ForEachLive(F&& fn) {
        for (std::size_t i = 0; i < _entries.size(); ++i)
            if (_entries[i].next == kLive) fn(static_cast<Index>(i), _entries[i].value);
    }

    /// Drops every slot and record (generations start again; only for a table whose users are gone).
    void Clear() {
        _entries.clear();
        _freeHead = kNone;
        _live = 0;
    }

    /// Checks that the free list and the live count agree: every free slot is listed once, no
    /// live slot is listed, the list ends, and no generation is 0. Walks the whole table: for
    /// tests and debug checks.
    [[nodiscard]] bool Validate() const {
        std::vector<bool> listed(_entries.size(), false);
        std::size_t freeCount = 0;
        for (Index i = _freeHead; i != kNone; i = _entries[i].next) {
            if (i >= _entries.size() || listed[i] || _entries[i].next == kLive) return false;
            listed[i] = true;
            ++freeCount;
        }
        std::size_t live = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (_entries[i].generation == 0) return false;
            if (_entries[i].next == kLive)
                ++live;
            else if (!listed[i])
                return false; // free but unreachable: a leaked slot
        }
        return live == _live && live + freeCount == _entries.size();
    }

private:
    // `next` is kLive for a slot in use, else the next free slot (kNone at the end).
    static constexpr Index kLive = kNone - 1;
    struct Entry {
        T value{};
        Index generation = 1;
        Index next = kNone;
    };

    template <std::integral I>
    static Index ToIndex(I index) {
        assert(std::in_range<Index>(index) && "slot out of range");
        return static_cast<Index>(index);
    }
    Entry& Checked(Index index) {
        assert(index < _entries.size() && "slot out of range");
        return _entries[index];
    }
    const Entry& Checked(Index index) const { return const_cast<SlotTable*>(this)->Checked(index); }

    std::vector<Entry> _entries;
    Index _freeHead = kNone;
    std::size_t _live = 0;
};

} // namespace engine

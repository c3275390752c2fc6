// Counts heap allocations in the platform test binary: its operator new counts while a
// CountAllocations lives, so a test can show that a path allocates nothing.
#pragma once

namespace testalloc {

/// Counts the allocations made while it lives (not nestable).
class CountAllocations {
public:
    CountAllocations();
    ~CountAllocations();
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    [[nodiscard]] long Count() const;
};

} // namespace testalloc

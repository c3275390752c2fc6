// Counts heap allocations made through operator new in a benchmark binary, so benchmarks can
// report allocations per iteration as the counter "allocs".
#pragma once

#include <cstdint>

namespace benchsupport {

/// Allocations since the process started.
[[nodiscard]] std::uint64_t AllocationCount();

/// Counts the allocations made while it lives.
class AllocationScope {
public:
    AllocationScope()
        : _start(AllocationCount()) {}
    [[nodiscard]] std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

} // namespace benchsupport

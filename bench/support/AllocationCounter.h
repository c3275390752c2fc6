// Counts heap allocations made through operator new in a benchmark binary, so benchmarks can
// report allocations per iteration as the counter "allocs".
//
// With STACKRUN_ALLOC_STACKS=FILE in the environment, every allocation made while a scope
// lives also has its call stack written to FILE at exit (one line per allocation, frames as
// module+offset, for addr2line): that is how a steady frame's allocations are found.
#pragma once

#include <cstdint>

namespace benchsupport {

/// Allocations since the process started.
[[nodiscard]] std::uint64_t AllocationCount();

/// Counts the allocations made while it lives (and records their stacks when asked to).
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    [[nodiscard]] std::uint64_t Count() const { return AllocationCount() - _start; }

private:
    std::uint64_t _start;
};

} // namespace benchsupport

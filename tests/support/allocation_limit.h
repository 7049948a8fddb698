#pragma once
// Memory running out, on demand: while an AllocationLimit lives, every
// operator new asking for more than its bytes throws std::bad_alloc, as it
// would when the address space is used up. Smaller requests go through, so
// the code under test gets as far as it would with real memory pressure.
// The test executables that link allocation_limit.cpp replace the global
// operator new with one that checks the limit.

#include <cstddef>

namespace zorvane::test {

class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t largestBytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // Requests refused since the limit was set.
    static std::size_t Refused();
};

}  // namespace zorvane::test

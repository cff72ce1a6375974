#pragma once

// Makes every allocation of this test program from a given size up fail with std::bad_alloc for
// as long as a limit is alive, so that a test can show what a piece does when memory runs out
// in the middle of its work while the smaller allocations around it still succeed.

#include <cstddef>

class ScopedAllocationLimit {
public:
    explicit ScopedAllocationLimit(std::size_t failingFromBytes);
    ~ScopedAllocationLimit();

    ScopedAllocationLimit(const ScopedAllocationLimit&) = delete;
    ScopedAllocationLimit& operator=(const ScopedAllocationLimit&) = delete;

    // How many allocations were refused so far.
    static std::size_t Refusals();
};

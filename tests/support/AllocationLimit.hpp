#pragma once

// Makes every allocation of this test program from a given size up fail with std::bad_alloc for
// as long as a limit is alive, so that a test can show what a piece does when memory runs out
// in the middle of its work while the smaller allocations around it still succeed. The add-on
// library that a host test loads allocates through the same functions on Linux, not on Windows.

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

// Makes the allocations of exactly one size fail, for as long as it is alive: one text of a
// known length can be refused while everything around it, larger or smaller, is made.
class ScopedAllocationRefusal {
public:
    explicit ScopedAllocationRefusal(std::size_t refusedBytes);
    ~ScopedAllocationRefusal();

    ScopedAllocationRefusal(const ScopedAllocationRefusal&) = delete;
    ScopedAllocationRefusal& operator=(const ScopedAllocationRefusal&) = delete;
};

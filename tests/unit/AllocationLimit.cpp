#include "AllocationLimit.hpp"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<std::size_t> failingFrom{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> refusals{0};

}  // namespace

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t failingFromBytes) { failingFrom = failingFromBytes; }

ScopedAllocationLimit::~ScopedAllocationLimit() { failingFrom = std::numeric_limits<std::size_t>::max(); }

std::size_t ScopedAllocationLimit::Refusals() { return refusals; }

// The program's own allocation functions; the array, nothrow and sized forms of the standard
// library go through these two.
void* operator new(std::size_t size)
{
    if (size >= failingFrom.load(std::memory_order_relaxed)) {
        ++refusals;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }

void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

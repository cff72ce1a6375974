/*
 * Replaces the program's global operator new and delete so that a test can make chosen allocations
 * fail. The scoped classes merely store a threshold or an exact size in shared atomics, which
 * Allocate consults on each request. The settings act on every thread, and scopes of one class do
 * not nest: when an inner one ends, the outer one is lifted too.
 */
#include "AllocationLimit.hpp"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

// The largest value means that no limit is set.
std::atomic<std::size_t> failingFrom{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> refusedSize{std::numeric_limits<std::size_t>::max()};
std::atomic<std::size_t> refusals{0};

}  // namespace

ScopedAllocationLimit::ScopedAllocationLimit(std::size_t failingFromBytes) { failingFrom = failingFromBytes; }

ScopedAllocationLimit::~ScopedAllocationLimit() { failingFrom = std::numeric_limits<std::size_t>::max(); }

// The count is never reset, so compare it before and after the work under test.
std::size_t ScopedAllocationLimit::Refusals() { return refusals; }

ScopedAllocationRefusal::ScopedAllocationRefusal(std::size_t refusedBytes) { refusedSize = refusedBytes; }

ScopedAllocationRefusal::~ScopedAllocationRefusal() { refusedSize = std::numeric_limits<std::size_t>::max(); }

// The program's own allocation functions, every form but the over-aligned ones (which the
// standard library keeps, with their own release), so that each allocation is released by the
// function that matches it.
namespace {

void* Allocate(std::size_t size)
{
    // Relaxed order is enough, as no other data depends on these values.
    if (size >= failingFrom.load(std::memory_order_relaxed) || size == refusedSize.load(std::memory_order_relaxed)) {
        ++refusals;
        throw std::bad_alloc();
    }
    // malloc may answer null for zero bytes, which would look like exhausted memory.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept
{
    // Sharing Allocate means that nothrow requests are refused and counted alike.
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

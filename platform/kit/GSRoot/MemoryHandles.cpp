/*
 * Allocates raw memory in two forms, handles and plain pointers, and counts the live ones of each
 * in atomic counters. A handle points at the data field of a small heap block that also holds the
 * size, so the data can move while the handle stays the same. Memory must be released by the kill
 * function of its own form, because a handle owns two allocations and a pointer one.
 */
#include "GSRoot/MemoryHandles.hpp"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The handle is the address of the block's data pointer, so *handle is the data.
struct HandleBlock {
    // Must stay the first field: BlockOf casts the address of this field back to the block.
    char* data;
    GSSize size;
};

std::atomic<Int64> liveHandles{0};
std::atomic<Int64> livePtrs{0};

char* AllocateBytes(GSSize size, Int32 flags)
{
    // An empty request still takes one byte, so a null result means failure and not size 0.
    const std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 1;
    char* data = static_cast<char*>((flags & ALLOCATE_CLEAR) != 0 ? std::calloc(bytes, 1) : std::malloc(bytes));
    return data;
}

HandleBlock* BlockOf(GSConstHandle handle)
{
    return reinterpret_cast<HandleBlock*>(const_cast<char**>(handle));
}

}  // namespace

GSHandle BMAllocateHandle(GSSize size, Int32 flags, Int32 /*reserved*/)
{
    if (size < 0)
        return nullptr;
    auto* block = new (std::nothrow) HandleBlock{AllocateBytes(size, flags), size};
    if (block == nullptr)
        return nullptr;
    if (block->data == nullptr) {
        delete block;
        return nullptr;
    }
    ++liveHandles;
    return &block->data;
}

GSSize BMGetHandleSize(GSConstHandle handle)
{
    // The size asked for, so an empty handle answers 0 although a byte stands behind it.
    return handle == nullptr ? 0 : BlockOf(handle)->size;
}

GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, Int32 flags, Int32 /*reserved*/)
{
    if (handle == nullptr || newSize < 0)
        return nullptr;
    HandleBlock* block = BlockOf(handle);
    // On failure realloc leaves the old data alone, and the handle stays valid with its old size.
    // On success a pointer taken earlier from *handle may be stale.
    char* data = static_cast<char*>(std::realloc(block->data, newSize > 0 ? static_cast<std::size_t>(newSize) : 1));
    if (data == nullptr)
        return nullptr;
    // Clears the added bytes only: growing from 10 to 16 zeroes 6 bytes from offset 10.
    if ((flags & ALLOCATE_CLEAR) != 0 && newSize > block->size)
        std::memset(data + block->size, 0, static_cast<std::size_t>(newSize - block->size));
    block->data = data;
    block->size = newSize;
    return handle;
}

void BMKillHandle(GSHandle* handle)
{
    if (handle == nullptr || *handle == nullptr)
        return;
    HandleBlock* block = BlockOf(*handle);
    std::free(block->data);
    delete block;
    --liveHandles;
    *handle = nullptr;
}

GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy)
{
    if (copy == nullptr)
        return static_cast<GSErrCode>(0x81060068);
    *copy = nullptr;
    if (source == nullptr)
        return NoError;
    const GSSize size = BMGetHandleSize(source);
    GSHandle result = BMAllocateHandle(size, 0, 0);
    if (result == nullptr)
        return static_cast<GSErrCode>(0x81060002);
    if (size > 0)
        std::memcpy(*result, *source, static_cast<std::size_t>(size));
    *copy = result;
    return NoError;
}

GSPtr BMAllocatePtr(GSSize size, Int32 flags, Int32 /*reserved*/)
{
    if (size < 0)
        return nullptr;
    char* data = AllocateBytes(size, flags);
    if (data != nullptr)
        ++livePtrs;
    return data;
}

void BMKillPtr(GSPtr* pointer)
{
    if (pointer == nullptr || *pointer == nullptr)
        return;
    std::free(*pointer);
    --livePtrs;
    *pointer = nullptr;
}

Int64 BMGetLiveHandleCount()
{
    return liveHandles.load();
}

Int64 BMGetLivePtrCount()
{
    return livePtrs.load();
}

#pragma once

// Memory handles and pointers of the kit. Every handle the host or the kit hands out must be
// released with BMKillHandle; the live counts let tests see that none is left behind.

#include "GSRoot/Definitions.hpp"

using GSHandle = char**;
using GSConstHandle = const char* const*;
using GSPtr = char*;

// Zero-filled when flags has ALLOCATE_CLEAR.
constexpr Int32 ALLOCATE_CLEAR = 1;

GSHandle BMAllocateHandle(GSSize size, Int32 flags, Int32 reserved);
GSSize BMGetHandleSize(GSConstHandle handle);
// Changes the size, keeping the content; answers the (possibly moved) handle or nullptr.
GSHandle BMReallocHandle(GSHandle handle, GSSize newSize, Int32 flags, Int32 reserved);
// Releases the handle and nulls the caller's variable; a null handle is ignored.
void BMKillHandle(GSHandle* handle);
// A new handle holding a copy of the source's bytes, the caller's to release. A null source
// copies as a null handle; 0x81060002 and a null copy when there is no memory for it.
GSErrCode BMHandleToHandle(GSConstHandle source, GSHandle* copy);

GSPtr BMAllocatePtr(GSSize size, Int32 flags, Int32 reserved);
void BMKillPtr(GSPtr* pointer);

Int64 BMGetLiveHandleCount();
Int64 BMGetLivePtrCount();

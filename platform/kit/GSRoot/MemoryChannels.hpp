#pragma once

// GS::MemoryOChannel32: an output channel that collects what is written into memory it owns.

#include "GSRoot/Definitions.hpp"

#include <vector>

namespace GS {

class MemoryOChannel32 {
public:
    void Write(const void* bytes, USize size)
    {
        const char* from = static_cast<const char*>(bytes);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    const char* GetDestination() const { return bytes_.data(); }
    USize GetDataSize() const { return static_cast<USize>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

}  // namespace GS

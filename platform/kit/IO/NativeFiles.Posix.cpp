#include "IO/NativeFiles.hpp"

#include <cstdio>

namespace IO {

std::FILE* OpenNativeFile(const std::string& utf8Path, const char* mode)
{
    return std::fopen(utf8Path.c_str(), mode);
}

bool ReplaceNativeFile(const std::string& utf8Source, const std::string& utf8Target)
{
    // rename replaces the target atomically within one file system.
    return std::rename(utf8Source.c_str(), utf8Target.c_str()) == 0;
}

bool RemoveNativeFile(const std::string& utf8Path)
{
    return std::remove(utf8Path.c_str()) == 0;
}

}  // namespace IO

#pragma once

// What the tests ask the operating system directly, to check the kit's and the host's answers
// against it.

#include <algorithm>
#include <filesystem>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace TestSupport {

// The file of the running test program.
inline std::filesystem::path RunningProgramFile()
{
#ifdef _WIN32
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, static_cast<DWORD>(std::size(path)));
    return std::filesystem::path(std::wstring(path, length));
#else
    return std::filesystem::read_symlink("/proc/self/exe");
#endif
}

// A path as a file location spells it on this platform: Windows writes backslashes.
inline std::string NativeSpelling(std::string path)
{
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

}  // namespace TestSupport

/*
 * Answers questions about files through Win32 calls, with paths turned from UTF-8 into wide text;
 * a failure comes back as a code and leaves the output as it was.
 */
#include "IO/Location.hpp"

#include "IO/Module.hpp"
#include "IO/WindowsText.hpp"

#include <windows.h>

namespace IO {

GSErrCode FileSystem::GetSpecialLocation(SpecialLocation which, Location* location) const
{
    if (location == nullptr || which != ApplicationFile)
        return ErrParam;
    // The program's own module: the one that the process started from.
    std::string path;
    HMODULE program = GetModuleHandleW(nullptr);
    // A module handle is the address the module is loaded at, so it serves as an address inside
    // the program.
    if (program == nullptr || !GetModulePathOfAddress(reinterpret_cast<const void*>(program), path))
        return ErrIO;
    *location = Location(path);
    return NoError;
}

GSErrCode FileSystem::Contains(const Location& location, bool* result) const
{
    if (result == nullptr || location.IsEmpty())
        return ErrParam;
    if (GetFileAttributesW(Windows::WideText(location.ToNativePath()).c_str()) != INVALID_FILE_ATTRIBUTES) {
        *result = true;
        return NoError;
    }
    const DWORD error = GetLastError();
    // These errors prove that nothing is there; another one, such as a denied access, leaves the
    // question open and becomes ErrIO.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME) {
        *result = false;
        return NoError;
    }
    return ErrIO;
}

}  // namespace IO

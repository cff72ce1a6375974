#include "IO/NativeFiles.hpp"

#include "IO/WindowsText.hpp"

#include <windows.h>

#include <cstdio>

namespace IO {

std::FILE* OpenNativeFile(const std::string& utf8Path, const char* mode)
{
    return _wfopen(Windows::WideText(utf8Path).c_str(), Windows::WideText(mode).c_str());
}

bool ReplaceNativeFile(const std::string& utf8Source, const std::string& utf8Target)
{
    const std::wstring source = Windows::WideText(utf8Source);
    const std::wstring target = Windows::WideText(utf8Target);
    // ReplaceFileW keeps what the old file carried (attributes, security, creation time), as a
    // rename over it does on Linux; a target that is not there yet is a plain move.
    if (ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
        return true;
    const DWORD error = GetLastError();
    // ERROR_UNABLE_TO_MOVE_REPLACEMENT: the old file is gone already and the new one still
    // has its temporary name.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT)
        return false;
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveNativeFile(const std::string& utf8Path)
{
    return DeleteFileW(Windows::WideText(utf8Path).c_str()) != 0;
}

}  // namespace IO

#include "IO/Folder.hpp"

#include "IO/WindowsText.hpp"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace IO {

namespace {

DWORD AttributesOf(const Location& location)
{
    return GetFileAttributesW(Windows::WideText(location.ToNativePath()).c_str());
}

bool IsFolderAt(const Location& location)
{
    // The attributes of a link's target, as a walk through the link sees it.
    const DWORD attributes = AttributesOf(location);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_DIRECTORY;
}

}  // namespace

Folder::Folder(const Location& location) : location_(location), status_(NoError)
{
    if (location_.IsEmpty()) {
        status_ = ErrParam;
        return;
    }
    const DWORD attributes = AttributesOf(location_);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        status_ = IsMissing(GetLastError()) ? ErrNotFolder : ErrIO;
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        status_ = ErrNotFolder;
}

GSErrCode Folder::Enumerate(const std::function<bool(const Name& name, bool isFolder)>& visitor) const
{
    if (status_ != NoError)
        return status_;
    if (!visitor)
        return ErrParam;
    const std::wstring pattern = Windows::WideText(location_.ToNativePath()) + L"\\*";
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? NoError : ErrIO;
    std::vector<GS::UniString> names;
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..")
            names.emplace_back(std::u16string(name.begin(), name.end()));
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    std::sort(names.begin(), names.end());
    for (const GS::UniString& text : names) {
        const Name name(text);
        Location child = location_;
        if (child.AppendToLocal(name) != NoError)
            continue;
        if (!visitor(name, IsFolderAt(child)))
            break;
    }
    return NoError;
}

GSErrCode Folder::Contains(const Name& name, bool* result) const
{
    if (result == nullptr || !name.IsValid())
        return ErrParam;
    if (status_ != NoError)
        return status_;
    Location entry = location_;
    if (entry.AppendToLocal(name) != NoError)
        return ErrParam;
    if (AttributesOf(entry) != INVALID_FILE_ATTRIBUTES) {
        *result = true;
        return NoError;
    }
    if (IsMissing(GetLastError())) {
        *result = false;
        return NoError;
    }
    return ErrIO;
}

}  // namespace IO

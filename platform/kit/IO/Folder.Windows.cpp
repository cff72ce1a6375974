/*
 * Answers a folder walk's questions through Win32 calls, with paths widened to UTF-16 first.
 * Status, folder and existence checks read the attributes of the path, and IsMissing separates an
 * absent path from a failed query where the caller needs to know.
 */
#include "IO/FolderEntries.hpp"

#include "IO/WindowsText.hpp"

#include <windows.h>

namespace IO::FolderEntries {

namespace {

DWORD AttributesOf(const Location& location)
{
    return GetFileAttributesW(Windows::WideText(location.ToNativePath()).c_str());
}

// A name that Windows rejects as malformed counts as missing too, so EntryExists answers false for
// it instead of failing.
bool IsMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME ||
           error == ERROR_DIRECTORY;
}

}  // namespace

GSErrCode FolderStatus(const Location& folder)
{
    const DWORD attributes = AttributesOf(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsMissing(GetLastError()) ? ErrNotFolder : ErrIO;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? NoError : ErrNotFolder;
}

GSErrCode ListNames(const Location& folder, std::vector<GS::UniString>& names)
{
    const std::wstring pattern = Windows::WideText(folder.ToNativePath()) + L"\\*";
    WIN32_FIND_DATAW entry{};
    // The basic information level leaves out the short alternate names, which nothing here reads.
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    // A search without a match is an empty listing, not a failure; a drive's root, which has no
    // "." entry, can give one.
    if (search == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? NoError : ErrIO;
    // The first match is already in entry, so it is handled before FindNextFileW overwrites it.
    do {
        const std::wstring_view name(entry.cFileName);
        if (name != L"." && name != L"..")
            names.emplace_back(reinterpret_cast<const char16_t*>(entry.cFileName));  // UTF-16 on Windows
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return NoError;
}

bool IsFolderAt(const Location& entry)
{
    // The attributes of a link's target, as a walk through the link sees it.
    const DWORD attributes = AttributesOf(entry);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

GSErrCode EntryExists(const Location& entry, bool* result)
{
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

}  // namespace IO::FolderEntries

// The Windows side of writing a whole file: the same steps as on POSIX, with the system's wide
// calls; the new file takes the target's place through ReplaceFileW (which keeps the target's
// attributes and security) or MoveFileExW.

#include "IO/WholeFile.hpp"

#include "GSRoot/Guid.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WindowsText.hpp"

#include <windows.h>

#include <new>
#include <vector>

namespace IO {

namespace {

bool WriteAll(HANDLE file, const void* data, std::size_t size)
{
    const auto* next = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        DWORD done = 0;
        if (!WriteFile(file, next, chunk, &done, nullptr) || done == 0)
            return false;
        next += done;
        size -= done;
    }
    return true;
}

// Small pieces are gathered into one buffer before they are written, so that many of them cost
// one call; a piece as large as that buffer is written as it is.
bool WriteAll(HANDLE file, std::span<const FilePiece> pieces)
{
    constexpr std::size_t kGatheredBytes = std::size_t{1} << 20;
    std::vector<char> gathered;
    try {
        if (pieces.size() > 1)
            gathered.reserve(kGatheredBytes);
    } catch (const std::bad_alloc&) {
        // Written piece by piece below.
    }
    const auto writeGathered = [&] {
        const bool written = WriteAll(file, gathered.data(), gathered.size());
        gathered.clear();
        return written;
    };
    for (const FilePiece& piece : pieces) {
        const char* data = static_cast<const char*>(piece.data);
        if (piece.size > gathered.capacity() - gathered.size() && !writeGathered())
            return false;
        if (piece.size > gathered.capacity()) {
            if (!WriteAll(file, data, piece.size))
                return false;
        } else {
            gathered.insert(gathered.end(), data, data + piece.size);
        }
    }
    return writeGathered();
}

bool WriteAllAndClose(HANDLE file, std::span<const FilePiece> pieces)
{
    const bool written = WriteAll(file, pieces);
    // A close that fails may have lost bytes the writes had accepted.
    const bool closed = CloseHandle(file) != 0;
    return written && closed;
}

// What a plain write does: open for writing, creating or truncating, and write.
bool WriteDirectly(const std::wstring& path, std::span<const FilePiece> pieces)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    if (GetFileType(file) == FILE_TYPE_DISK && !SetEndOfFile(file)) {
        CloseHandle(file);
        return false;
    }
    return WriteAllAndClose(file, pieces);
}

bool FolderRefuses(DWORD error)
{
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
}

// A short name of fixed length, so that a target whose name is as long as a name may be still
// gets its temporary file beside it.
constexpr std::size_t kTemporaryDigits = 12;
constexpr int kTemporaryNameTries = 16;

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// Creates a new file of a name no other file has, in the target's folder; the handle, or an
// invalid one with the last error set.
HANDLE CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    const std::size_t separator = target.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? std::string() : target.substr(0, separator + 1);
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        std::string digits;
        const GS::String guidText = GS::Guid::Generate().ToString();
        for (const char c : guidText.ToStdString())
            if (c != '-' && digits.size() < kTemporaryDigits)
                digits.push_back(c);
        temporary = folder + "." + digits + ".tmp";
        file = CreateFileW(Windows::WideText(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return file;
}

}  // namespace

bool NamesAFileToWrite(std::string_view nativePath)
{
    // A zero byte would end the name early and write some other file; a name that ends in a
    // separator names a folder, and the file before it is not the one asked for.
    return !nativePath.empty() && nativePath.find('\0') == std::string_view::npos && !IsSeparator(nativePath.back());
}

bool NamesAFileToWrite(const GS::UniString& path)
{
    return !path.IsEmpty() && !path.Contains(u'\0') && !IsSeparator(path[path.GetLength() - 1]);
}

GSErrCode WriteWholeFile(const std::string& nativePath, const void* data, std::size_t size)
{
    const FilePiece whole{data, size};
    return WriteWholeFile(nativePath, std::span<const FilePiece>(&whole, 1));
}

GSErrCode WriteWholeFile(const std::string& nativePath, std::span<const FilePiece> pieces)
{
    if (!NamesAFileToWrite(nativePath))
        return ErrParam;
    const std::wstring path = Windows::WideText(nativePath);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND)
        return ErrIO;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return ErrIO;
    // A device takes the bytes itself; putting a file in its place would destroy it.
    if (exists && (attributes & FILE_ATTRIBUTE_DEVICE) != 0)
        return WriteDirectly(path, pieces) ? NoError : ErrIO;
    // A file a plain write could not open is not replaced either.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        return ErrIO;

    std::string temporary;
    HANDLE file = CreateTemporaryBeside(nativePath, temporary);
    if (file == INVALID_HANDLE_VALUE) {
        const bool inPlace = exists && FolderRefuses(GetLastError());
        return inPlace && WriteDirectly(path, pieces) ? NoError : ErrIO;
    }
    if (!WriteAllAndClose(file, pieces)) {
        RemoveNativeFile(temporary);
        return ErrIO;
    }
    if (!ReplaceNativeFile(temporary, nativePath)) {
        const bool inPlace = exists && FolderRefuses(GetLastError());
        RemoveNativeFile(temporary);
        return inPlace && WriteDirectly(path, pieces) ? NoError : ErrIO;
    }
    return NoError;
}

}  // namespace IO

// The POSIX side of writing a whole file.

#include "IO/WholeFile.hpp"

#include "GSRoot/Guid.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

namespace IO {

namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinksFollowed = 40;
// The temporary file's name is short and of one length, so every name the folder takes for the
// target (up to 255 bytes) leaves room for it: a dot, 12 hexadecimal digits and ".tmp".
constexpr std::size_t kTemporaryDigits = 12;
constexpr int kTemporaryNameTries = 16;

// Replaces the path by the name a plain open would write to when the path is a symbolic link
// (or a chain of them); a link that names nothing yet leads to the file the write creates.
// False when a link cannot be read or the chain does not end.
bool FollowLinks(std::string& path)
{
    for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0)
            return errno == ENOENT;
        if (!S_ISLNK(status.st_mode))
            return true;
        std::string target(static_cast<std::size_t>(std::max<off_t>(status.st_size, 0)) + 1, '\0');
        ssize_t length = 0;
        while ((length = readlink(path.c_str(), target.data(), target.size())) >= 0 &&
               static_cast<std::size_t>(length) == target.size())
            target.resize(target.size() * 2);  // the link grew since it was looked at
        if (length <= 0)
            return false;
        target.resize(static_cast<std::size_t>(length));
        if (target.front() != '/') {
            const std::size_t slash = path.rfind('/');
            if (slash != std::string::npos)
                target.insert(0, path, 0, slash + 1);
        }
        path = std::move(target);
    }
    return false;
}

// The pieces go out in as few calls as the system allows (many small pieces would otherwise cost
// a call each), whatever part of them each call takes.
bool WriteAll(int file, std::span<const FilePiece> pieces)
{
#ifdef IOV_MAX
    constexpr std::size_t kPiecesPerCall = std::min<std::size_t>(IOV_MAX, 1024);
#else
    constexpr std::size_t kPiecesPerCall = 16;  // the fewest any POSIX system takes
#endif
    std::array<iovec, kPiecesPerCall> vectors;
    std::size_t next = 0;   // the first piece not written whole
    std::size_t taken = 0;  // the bytes of it written already
    while (next < pieces.size()) {
        std::size_t count = 0;
        std::size_t bytes = 0;
        for (std::size_t i = next; i < pieces.size() && count < kPiecesPerCall && bytes < SSIZE_MAX; ++i) {
            const std::size_t skip = i == next ? taken : 0;
            const std::size_t size = std::min<std::size_t>(pieces[i].size - skip, SSIZE_MAX - bytes);
            if (size == 0)
                continue;
            vectors[count++] = iovec{const_cast<char*>(static_cast<const char*>(pieces[i].data)) + skip, size};
            bytes += size;
        }
        if (count == 0)
            return true;  // only empty pieces were left
        const ssize_t written = writev(file, vectors.data(), static_cast<int>(count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        std::size_t left = static_cast<std::size_t>(written);
        while (next < pieces.size() && left >= pieces[next].size - taken) {
            left -= pieces[next].size - taken;
            taken = 0;
            ++next;
        }
        taken += left;
    }
    return true;
}

// A close that fails may have lost bytes the writes had accepted.
bool WriteAllAndClose(int file, std::span<const FilePiece> pieces)
{
    const bool written = WriteAll(file, pieces);
    const bool closed = close(file) == 0;
    return written && closed;
}

// What a plain write does: open for writing, creating or truncating, and write.
bool WriteDirectly(const std::string& path, std::span<const FilePiece> pieces)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    return file >= 0 && WriteAllAndClose(file, pieces);
}

bool FolderRefuses(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Creates a new file of a name no other file has, in the target's folder; the descriptor, or -1
// with errno set.
int CreateTemporaryBeside(const std::string& target, std::string& temporary)
{
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    for (int tries = 0; tries < kTemporaryNameTries; ++tries) {
        const GS::String guid = GS::Guid::Generate().ToString();
        std::string digits;
        for (const char c : guid.ToStdString())
            if (c != '-' && digits.size() < kTemporaryDigits)
                digits.push_back(c);
        temporary = folder + "." + digits + ".tmp";
        const int file = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

}  // namespace

bool NamesAFileToWrite(std::string_view nativePath)
{
    // A zero byte would end the name early and write some other file; a name that ends in a
    // separator names a folder, and the file before it is not the one asked for.
    return !nativePath.empty() && nativePath.find('\0') == std::string_view::npos && nativePath.back() != '/';
}

bool NamesAFileToWrite(const GS::UniString& path)
{
    return !path.IsEmpty() && !path.Contains(u'\0') && path[path.GetLength() - 1] != u'/';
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
    std::string path = nativePath;
    if (!FollowLinks(path) || !NamesAFileToWrite(path))
        return ErrIO;

    struct stat target {};
    const bool exists = stat(path.c_str(), &target) == 0;
    if (!exists && errno != ENOENT)
        return ErrIO;
    if (exists && S_ISDIR(target.st_mode))
        return ErrIO;
    // A device or a pipe takes the bytes itself; putting a file in its place would destroy it.
    if (exists && !S_ISREG(target.st_mode))
        return WriteDirectly(path, pieces) ? NoError : ErrIO;
    // A file a plain write could not open is not replaced either.
    if (exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return ErrIO;

    std::string temporary;
    const int file = CreateTemporaryBeside(path, temporary);
    if (file < 0) {
        const bool inPlace = exists && FolderRefuses(errno);
        return inPlace && WriteDirectly(path, pieces) ? NoError : ErrIO;
    }
    const bool modeKept = !exists || fchmod(file, target.st_mode & 07777) == 0;
    const bool written = WriteAllAndClose(file, pieces);
    if (!modeKept || !written) {
        unlink(temporary.c_str());
        return ErrIO;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        const bool inPlace = exists && FolderRefuses(errno);
        unlink(temporary.c_str());
        return inPlace && WriteDirectly(path, pieces) ? NoError : ErrIO;
    }
    return NoError;
}

}  // namespace IO

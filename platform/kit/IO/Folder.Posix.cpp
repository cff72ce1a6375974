/*
 * Answers a folder walk's questions through POSIX calls. FolderStatus and IsFolderAt use stat,
 * which follows links, while EntryExists uses lstat, so a link whose target is gone counts as an
 * entry but not as a folder.
 */
#include "IO/FolderEntries.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace IO::FolderEntries {

GSErrCode FolderStatus(const Location& folder)
{
    const std::string path = folder.ToNativePath();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ErrNotFolder : ErrIO;
    if (!S_ISDIR(status.st_mode))
        return ErrNotFolder;
    // Listing names needs read permission and reaching the entries needs search permission, so a
    // folder that lacks either is ErrIO.
    return access(path.c_str(), R_OK | X_OK) != 0 ? ErrIO : NoError;
}

GSErrCode ListNames(const Location& folder, std::vector<GS::UniString>& names)
{
    // The pointer closes the directory on return, and also if adding a name throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.ToNativePath().c_str()), closedir);
    if (entries == nullptr)
        return ErrIO;
    while (const dirent* entry = readdir(entries.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name, CC_UTF8);
    }
    return NoError;
}

bool IsFolderAt(const Location& entry)
{
    struct stat status {};
    return stat(entry.ToNativePath().c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

GSErrCode EntryExists(const Location& entry, bool* result)
{
    struct stat status {};
    if (lstat(entry.ToNativePath().c_str(), &status) == 0) {
        *result = true;
        return NoError;
    }
    if (errno == ENOENT) {
        *result = false;
        return NoError;
    }
    return ErrIO;
}

}  // namespace IO::FolderEntries

#include "IO/Folder.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

namespace IO {

namespace {

bool IsFolderAt(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace

Folder::Folder(const Location& location) : location_(location), status_(NoError)
{
    if (location_.IsEmpty()) {
        status_ = ErrParam;
        return;
    }
    const std::string path = location_.ToNativePath();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        status_ = errno == ENOENT || errno == ENOTDIR ? ErrNotFolder : ErrIO;
        return;
    }
    if (!S_ISDIR(status.st_mode)) {
        status_ = ErrNotFolder;
        return;
    }
    if (access(path.c_str(), R_OK | X_OK) != 0)
        status_ = ErrIO;
}

GSErrCode Folder::Enumerate(const std::function<bool(const Name& name, bool isFolder)>& visitor) const
{
    if (status_ != NoError)
        return status_;
    if (!visitor)
        return ErrParam;
    const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(location_.ToNativePath().c_str()), closedir);
    if (folder == nullptr)
        return ErrIO;
    std::vector<GS::UniString> names;
    while (const dirent* entry = readdir(folder.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name, CC_UTF8);
    }
    std::sort(names.begin(), names.end());
    for (const GS::UniString& text : names) {
        const Name name(text);
        Location entry = location_;
        if (entry.AppendToLocal(name) != NoError)
            continue;
        if (!visitor(name, IsFolderAt(entry.ToNativePath())))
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

}  // namespace IO

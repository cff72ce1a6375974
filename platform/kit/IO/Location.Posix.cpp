/*
 * Finds the running program's own file and tells whether a location leads to anything.
 */
#include "IO/Location.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace IO {

GSErrCode FileSystem::GetSpecialLocation(SpecialLocation which, Location* location) const
{
    if (location == nullptr || which != ApplicationFile)
        return ErrParam;
    // The link names the executable even when the program was started through another link.
    std::vector<char> path(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0)
            return ErrIO;
        // readlink cuts a long path without an error, so a length equal to the buffer may be
        // incomplete: 4096 bytes in 4096 leads to another try with 8192, and so on up to 1048576.
        if (static_cast<std::size_t>(length) < path.size()) {
            *location = Location(std::string_view(path.data(), static_cast<std::size_t>(length)));
            return NoError;
        }
        if (path.size() >= (1u << 20))
            return ErrIO;
        path.resize(path.size() * 2);
    }
}

GSErrCode FileSystem::Contains(const Location& location, bool* result) const
{
    if (result == nullptr || location.IsEmpty())
        return ErrParam;
    struct stat status {};
    // Links are followed, so one whose target is gone gives false here, although Folder::Contains
    // finds it.
    if (stat(location.ToNativePath().c_str(), &status) == 0) {
        *result = true;
        return NoError;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        *result = false;
        return NoError;
    }
    return ErrIO;
}

}  // namespace IO

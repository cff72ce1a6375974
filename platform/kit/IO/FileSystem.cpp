// The file system services of the kit that std::filesystem serves alike on every platform:
// where a location resolves to, folder trees and copies.

#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace IO {

namespace fs = std::filesystem;

GSErrCode FileSystem::IsInside(const Location& folder, const Location& location, bool* result) const
{
    if (result == nullptr || folder.IsEmpty() || location.IsEmpty())
        return ErrParam;
    std::error_code error;
    const fs::path base = fs::canonical(NativePath(folder.ToNativePath()), error);
    if (error)
        return ErrIO;
    // What exists of the path is resolved through its links; the rest is taken as written.
    const fs::path resolved = fs::weakly_canonical(NativePath(location.ToNativePath()), error);
    if (error)
        return ErrIO;
    const auto [baseEnd, resolvedAt] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    *result = baseEnd == base.end() && resolvedAt != resolved.end() && !resolvedAt->empty();
    return NoError;
}

GSErrCode FileSystem::CreateFolderTree(const Location& folder) const
{
    if (folder.IsEmpty())
        return ErrParam;
    std::error_code error;
    const fs::path path = NativePath(folder.ToNativePath());
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error))
        return ErrIO;
    return NoError;
}

GSErrCode FileSystem::Copy(const Location& from, const Location& to) const
{
    if (from.IsEmpty() || to.IsEmpty())
        return ErrParam;
    std::error_code error;
    const fs::path target = NativePath(to.ToNativePath());
    // The status of the entry itself: a link is not followed to a file it would overwrite.
    const fs::file_status targetStatus = fs::symlink_status(target, error);
    if (fs::exists(targetStatus))
        return ErrExists;
    if (error && targetStatus.type() != fs::file_type::not_found)
        return ErrIO;
    const fs::path source = NativePath(from.ToNativePath());
    if (!fs::is_regular_file(source, error))
        return ErrIO;
    std::ifstream input(source, std::ios::binary);
    if (!input)
        return ErrIO;
    const std::vector<char> content{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
    if (input.bad())
        return ErrIO;
    return WriteWholeFile(to.ToNativePath(), content.data(), content.size()) == NoError ? NoError : ErrIO;
}

}  // namespace IO

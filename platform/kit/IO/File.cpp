/*
 * Checks once, during construction, whether a location names a readable file and keeps the outcome
 * as the status; no handle stays open.
 */
#include "IO/File.hpp"

#include "IO/NativeFiles.hpp"

#include <cstdio>
#include <system_error>

namespace IO {

namespace {

GSErrCode OpenForReading(const Location& location)
{
    if (location.IsEmpty())
        return ErrParam;
    std::error_code error;
    // A folder leaves error clear and gives ErrNotFile, as a missing path does; other errors give
    // ErrIO.
    if (!std::filesystem::is_regular_file(NativePath(location.ToNativePath()), error))
        return error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory ? ErrIO : ErrNotFile;
    std::FILE* file = OpenNativeFile(location.ToNativePath(), "rb");
    if (file == nullptr)
        return ErrIO;
    std::fclose(file);
    return NoError;
}

}  // namespace

File::File(const Location& location, OpenMode /*mode*/) : location_(location), status_(OpenForReading(location))
{
}

}  // namespace IO

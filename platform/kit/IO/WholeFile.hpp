#pragma once

// Writing the whole content of a file at once, so that a failed write never leaves a partial
// file behind or destroys the one that was there: the bytes go to a new file beside the target
// (a hidden name of fixed, short length), which takes the target's place only once every byte is
// in it. Where a plain write (open for
// writing, creating or truncating) would reach the file, this one does too:
//   - a symbolic link is followed and the file it names is replaced; the link stays;
//   - an existing file keeps its permission bits;
//   - a target that is no regular file (a device, a pipe) is written directly;
//   - where the folder takes no new file (or will not let the target be replaced) but the
//     target itself is writable, the target is written in place.

#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"  // the file kit's error codes

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace IO {

// Whether a path can name a file to write: not empty, with no zero character, and not ending in
// a separator. A location made of a path drops a trailing separator, so a caller that writes
// through a location asks this of the path first.
bool NamesAFileToWrite(std::string_view nativePath);
bool NamesAFileToWrite(const GS::UniString& path);

// Writes size bytes as the file's whole content; the path is in the operating system's encoding.
// NoError only when every byte was written and the file closed (and put in place); ErrParam for
// a path that names no file to write (above), ErrIO otherwise.
GSErrCode WriteWholeFile(const std::string& nativePath, const void* data, std::size_t size);

// One stretch of a file's content.
struct FilePiece {
    const void* data = nullptr;
    std::size_t size = 0;
};

// The same, the content being the pieces one after the other, so that a large file need not be
// gathered in one buffer first.
GSErrCode WriteWholeFile(const std::string& nativePath, std::span<const FilePiece> pieces);

}  // namespace IO

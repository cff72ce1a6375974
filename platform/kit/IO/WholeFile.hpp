#pragma once

// Writing the whole content of a file at once, so that a failed write never leaves a partial
// file behind or destroys the one that was there: the bytes go to a new file beside the target,
// which takes the target's place only once every byte is in it. Where a plain write (open for
// writing, creating or truncating) would reach the file, this one does too:
//   - a symbolic link is followed and the file it names is replaced; the link stays;
//   - an existing file keeps its permission bits;
//   - a target that is no regular file (a device, a pipe) is written directly;
//   - where the folder takes no new file (or will not let the target be replaced) but the
//     target itself is writable, the target is written in place.

#include "IO/Location.hpp"  // the file kit's error codes

#include <cstddef>
#include <string>

namespace IO {

// Writes size bytes as the file's whole content; the path is in the operating system's encoding.
// NoError only when every byte was written and the file closed (and put in place); ErrParam for
// an empty path or one holding a zero byte, ErrIO otherwise.
GSErrCode WriteWholeFile(const std::string& nativePath, const void* data, std::size_t size);

}  // namespace IO

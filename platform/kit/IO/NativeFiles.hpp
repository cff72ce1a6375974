#pragma once

// Files by their path text, as both sides hand paths around: UTF-8 std::string. On Linux the
// system takes such a path as it is; on Windows every call goes through the path's UTF-16
// form, so a name with any character works on both.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace IO {

// The path for std::filesystem and the file streams.
std::filesystem::path NativePath(std::string_view utf8Path);
// The UTF-8 text of a path.
std::string Utf8PathText(const std::filesystem::path& path);

// std::fopen with a UTF-8 path; nullptr when the file cannot be opened.
std::FILE* OpenNativeFile(const std::string& utf8Path, const char* mode);

// Puts the file at `source` in the place of `target` in one step: afterwards `target` is the
// source's file and `source` is gone, or, on failure, both are as they were. An existing target
// is replaced whole; readers see either the old file or the new one, never a mixture. Both must
// lie in the same folder (or at least on the same volume).
bool ReplaceNativeFile(const std::string& utf8Source, const std::string& utf8Target);

// Removes a file; false when it could not be removed (or was not there).
bool RemoveNativeFile(const std::string& utf8Path);

}  // namespace IO

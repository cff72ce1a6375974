#pragma once

// Reading the resource section out of a library file without loading it: ELF on Linux, PE
// on Windows.

#include <string>

namespace RSPlatform {

// The bytes of the section named kResourceSectionName; false when the file cannot be read, is
// not a library of this platform's format or has no such section. The path is UTF-8.
bool ReadResourceSection(const char* path, std::string& section);

}  // namespace RSPlatform

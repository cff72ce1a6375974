#pragma once

// Loading a shared library into the host's process and finding its exports: dlopen on Linux,
// LoadLibraryW on Windows.

#include <string>

namespace DevHost {

// nullptr and a reason when the library cannot be loaded. The path is UTF-8.
void* LoadSharedLibrary(const std::string& path, std::string& error);
// nullptr when the library has no such export.
void* FindLibraryExport(void* library, const char* name);
void UnloadSharedLibrary(void* library);

}  // namespace DevHost

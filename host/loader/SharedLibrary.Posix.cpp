/*
 * Thin wrappers over the dl functions, with the library handle passed as a plain pointer.
 */
#include "loader/SharedLibrary.hpp"

#include <dlfcn.h>

namespace DevHost {

void* LoadSharedLibrary(const std::string& path, std::string& error)
{
    // RTLD_NOW resolves function symbols at once, so a missing one fails here and not at its first
    // call.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        error = reason != nullptr ? reason : "unknown reason";
    }
    return library;
}

void* FindLibraryExport(void* library, const char* name)
{
    return dlsym(library, name);
}

void UnloadSharedLibrary(void* library)
{
    dlclose(library);
}

}  // namespace DevHost

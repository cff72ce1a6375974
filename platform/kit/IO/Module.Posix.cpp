/*
 * Asks the dynamic loader which loaded object holds an address.
 */
#include "IO/Module.hpp"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace IO {

bool GetModulePathOfAddress(const void* address, std::string& path)
{
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr)
        return false;
    char resolved[PATH_MAX];
    // If realpath fails, the loader's own name for the file is used.
    path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    return true;
}

}  // namespace IO

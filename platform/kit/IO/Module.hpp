#pragma once

// The file of the loaded library that holds a given address (an add-on finds its own file).

#include <string>

namespace IO {

bool GetModulePathOfAddress(const void* address, std::string& path);

}  // namespace IO

#include "IO/Module.hpp"

#include "IO/WindowsText.hpp"

#include <windows.h>

#include <vector>

namespace IO {

bool GetModulePathOfAddress(const void* address, std::string& path)
{
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return false;
    // The answer is cut short (and the length equals the buffer) when the buffer is too small.
    for (std::vector<wchar_t> buffer(MAX_PATH); buffer.size() <= 32768; buffer.resize(buffer.size() * 2)) {
        const DWORD length = GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return false;
        if (length < buffer.size()) {
            path = Windows::Utf8Text(std::wstring_view(buffer.data(), length));
            return true;
        }
    }
    return false;
}

}  // namespace IO

#include "GSRoot/ThreadName.hpp"

#include <windows.h>

#include <string>

namespace GS {

void NameCurrentSystemThread(const UniString& name)
{
    // SetThreadDescription came with Windows 10 and is not in every import library: looked up.
    using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto setDescription = [] {
        HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
        return kernel != nullptr ? reinterpret_cast<SetDescription>(reinterpret_cast<void*>(GetProcAddress(kernel, "SetThreadDescription")))
                                 : nullptr;
    }();
    if (setDescription == nullptr)
        return;
    const std::u16string& units = name.ToU16String();
    const std::wstring wide(units.begin(), units.end());
    setDescription(GetCurrentThread(), wide.c_str());
}

}  // namespace GS

/*
 * Wraps the Windows module calls behind plain pointers; SystemMessage turns the error code of a
 * failed load into UTF-8 text.
 */
#include "loader/SharedLibrary.hpp"

#include "IO/WindowsText.hpp"

#include <windows.h>

namespace DevHost {

namespace {

std::string SystemMessage(DWORD error)
{
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
    // the variable, hence the cast of a pointer to the pointer. LocalFree gives the buffer back.
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? IO::Windows::Utf8Text(std::wstring_view(text, length)) : std::string();
    LocalFree(text);
    // The ending is cut so that the code can follow in brackets: "Access is denied." and a line
    // break, with code 5, becomes "Access is denied (error 5)".
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(error) : message + " (error " + std::to_string(error) + ")";
}

}  // namespace

void* LoadSharedLibrary(const std::string& path, std::string& error)
{
    // The libraries it needs (the host kit) are looked for in its own folder first.
    HMODULE library = LoadLibraryExW(IO::Windows::WideText(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr)
        error = SystemMessage(GetLastError());
    return reinterpret_cast<void*>(library);
}

void* FindLibraryExport(void* library, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void UnloadSharedLibrary(void* library)
{
    FreeLibrary(static_cast<HMODULE>(library));
}

}  // namespace DevHost

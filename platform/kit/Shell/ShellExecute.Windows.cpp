#include "Shell/ShellExecute.hpp"

#include <windows.h>

#include <shellapi.h>

std::intptr_t ShellExecuteW(void* ownerWindow, const char16_t* verb, const char16_t* file, const char16_t* parameters,
                            const char16_t* directory, Int32 showCommand) noexcept
{
    // The system's own shell: wchar_t is UTF-16 here. It answers with the same codes, but for
    // no file at all, which it does not always answer as a missing file.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    if (file == nullptr || *file == u'\0')
        return Shell::kFileNotFound;
    const auto wide = [](const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); };
    return reinterpret_cast<std::intptr_t>(::ShellExecuteW(static_cast<HWND>(ownerWindow), wide(verb), wide(file), wide(parameters),
                                                           wide(directory), showCommand));
}

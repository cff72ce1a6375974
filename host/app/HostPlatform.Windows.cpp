#include "app/HostPlatform.hpp"

#include "GSRoot/Guid.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WindowsText.hpp"

#include <windows.h>

#include <shellapi.h>

namespace DevHost {

namespace {

std::optional<std::wstring> Environment(const wchar_t* name)
{
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(name, buffer, static_cast<DWORD>(std::size(buffer)));
    if (length == 0 || length >= std::size(buffer))
        return std::nullopt;
    return std::wstring(buffer, length);
}

}  // namespace

std::string DefaultHomeFolder()
{
    if (const std::optional<std::wstring> profile = Environment(L"USERPROFILE"))
        return IO::Windows::Utf8Text(*profile) + "\\.ombravo-host";
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(static_cast<DWORD>(std::size(temporary)), temporary);
    return (length > 0 ? IO::Windows::Utf8Text(std::wstring_view(temporary, length)) : std::string("C:\\")) + "ombravo-host-home";
}

std::optional<std::string> MakeUniqueFolder(const std::string& parent, const std::string& prefix)
{
    // CreateDirectoryW fails on a name that is taken, so a new one is tried.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder =
            IO::Utf8PathText(IO::NativePath(parent) / IO::NativePath(prefix + GS::Guid::Generate().ToString().ToStdString().substr(0, 8)));
        if (CreateDirectoryW(IO::Windows::WideText(folder).c_str(), nullptr))
            return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv)
{
    // argv is in the system's code page; the wide command line has every character.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(IO::Windows::Utf8Text(wide[i]));
    LocalFree(wide);
    return arguments;
}

void IgnoreBrokenConnections()
{
    // Winsock reports a closed connection as an error of the call; there is no signal.
}

}  // namespace DevHost

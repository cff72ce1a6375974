#include "app/HostPlatform.hpp"

#include "GSRoot/Guid.hpp"
#include "IO/NativeFiles.hpp"
#include "IO/WindowsText.hpp"

#include <windows.h>

#include <shellapi.h>

namespace DevHost {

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

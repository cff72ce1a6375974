// A Windows program for the shell tests: writes its arguments (one "arg:" line each) and its
// working folder ("cwd:") to record.txt beside itself, whole or not at all.

#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

}  // namespace

int main()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::filesystem::path record = std::filesystem::path(self).parent_path() / L"record.txt";
    const std::filesystem::path part = record.wstring() + L".part";
    {
        std::ofstream file(part, std::ios::binary);
        for (int i = 1; i < count; ++i)
            file << "arg:" << Utf8(arguments[i]) << "\n";
        file << "cwd:" << Utf8(std::filesystem::current_path().wstring()) << "\n";
    }
    LocalFree(arguments);
    return MoveFileExW(part.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

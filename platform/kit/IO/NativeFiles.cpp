#include "IO/NativeFiles.hpp"

namespace IO {

std::filesystem::path NativePath(std::string_view utf8Path)
{
    // A char8_t text is UTF-8 on every platform; a char text would be the system code page on Windows.
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(utf8Path.data()), utf8Path.size()));
}

std::string Utf8PathText(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace IO

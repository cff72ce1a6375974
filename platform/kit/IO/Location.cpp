#include "IO/Location.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace IO {

namespace {

constexpr char16_t kSeparator = u'/';

std::u16string Normalised(std::u16string_view text)
{
    std::u16string path;
    path.reserve(text.size());
    for (char16_t unit : text) {
        if (unit == kSeparator && !path.empty() && path.back() == kSeparator)
            continue;
        path.push_back(unit);
    }
    if (path.size() > 1 && path.back() == kSeparator)
        path.pop_back();
    return path;
}

}  // namespace

bool Name::IsValid() const
{
    const std::u16string& units = text_.ToU16String();
    return !units.empty() && units != u"." && units != u".." && units.find(kSeparator) == std::u16string::npos &&
           units.find(u'\0') == std::u16string::npos;
}

GS::UniString Name::GetExtension() const
{
    const std::u16string& units = text_.ToU16String();
    const std::size_t dot = units.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0)
        return GS::UniString();
    return GS::UniString(units.substr(dot + 1));
}

Location::Location(const GS::UniString& path) : path_(Normalised(path.ToU16String()))
{
}

Location::Location(std::string_view utf8Path) : path_(Normalised(GS::Utf8ToUtf16(utf8Path)))
{
}

GSErrCode Location::AppendToLocal(const Name& name)
{
    if (IsEmpty() || !name.IsValid())
        return ErrParam;
    std::u16string path = path_.ToU16String();
    if (path.back() != kSeparator)
        path.push_back(kSeparator);
    path += name.ToString().ToU16String();
    path_ = GS::UniString(std::move(path));
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    if (IsEmpty())
        return ErrParam;
    const std::u16string& path = path_.ToU16String();
    const std::size_t separator = path.rfind(kSeparator);
    if (separator == std::u16string::npos || path.size() == 1)
        return ErrNoLastName;
    path_ = GS::UniString(path.substr(0, separator == 0 ? 1 : separator));
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr || IsEmpty())
        return ErrParam;
    const std::u16string& path = path_.ToU16String();
    if (path.size() == 1 && path[0] == kSeparator)
        return ErrNoLastName;
    const std::size_t separator = path.rfind(kSeparator);
    *name = Name(GS::UniString(separator == std::u16string::npos ? path : path.substr(separator + 1)));
    return NoError;
}

GSErrCode Location::ToDisplayText(GS::UniString* text) const
{
    if (text == nullptr)
        return ErrParam;
    *text = path_;
    return NoError;
}

GSErrCode Location::GetUserName(GS::UniString* userName) const
{
    if (userName == nullptr)
        return ErrParam;
    *userName = userName_;
    return NoError;
}

GSErrCode FileSystem::GetSpecialLocation(SpecialLocation which, Location* location) const
{
    if (location == nullptr || which != ApplicationFile)
        return ErrParam;
    // The link names the executable even when the program was started through another link.
    std::vector<char> path(4096);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length <= 0)
            return ErrIO;
        if (static_cast<std::size_t>(length) < path.size()) {
            *location = Location(std::string_view(path.data(), static_cast<std::size_t>(length)));
            return NoError;
        }
        if (path.size() >= (1u << 20))
            return ErrIO;
        path.resize(path.size() * 2);
    }
}

GSErrCode FileSystem::Contains(const Location& location, bool* result) const
{
    if (result == nullptr || location.IsEmpty())
        return ErrParam;
    struct stat status {};
    if (stat(location.ToNativePath().c_str(), &status) == 0) {
        *result = true;
        return NoError;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        *result = false;
        return NoError;
    }
    return ErrIO;
}

}  // namespace IO

/*
 * Keeps paths as normalised UTF-16 text and edits them by text operations alone, without asking
 * the file system. The constructors of Location pass their text through Normalised, and the later
 * edits rely on that form: one kind of separator, and none at the end but a root's. RootLength
 * tells them how much of the front must stay. A RelativeLocation is split and checked once, when
 * it is built, and its names are then appended one at a time.
 */
#include "IO/Location.hpp"

#include <algorithm>

namespace IO {

namespace {

// Windows takes either slash and writes a backslash; its roots are "\", "C:\" and the "\\"
// that starts a server path.
#ifdef _WIN32
constexpr char16_t kSeparator = u'\\';
constexpr bool kServerPaths = true;
bool IsSeparator(char16_t unit)
{
    return unit == u'\\' || unit == u'/';
}
// Counts the units at the front that make up the root: "C:\a" gives 3, "C:a" 2, "\\srv" 2, "\a" 1
// and "a" 0. It looks for kSeparator only, so a forward slash is not seen as a root until the text
// is normalised.
std::size_t RootLength(std::u16string_view path)
{
    if (path.size() >= 2 && path[1] == u':' && ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z')))
        return path.size() >= 3 && path[2] == kSeparator ? 3 : 2;
    if (path.size() >= 2 && path[0] == kSeparator && path[1] == kSeparator)
        return 2;
    return !path.empty() && path[0] == kSeparator ? 1 : 0;
}
#else
constexpr char16_t kSeparator = u'/';
constexpr bool kServerPaths = false;
bool IsSeparator(char16_t unit)
{
    return unit == kSeparator;
}
std::size_t RootLength(std::u16string_view path)
{
    return !path.empty() && path[0] == kSeparator ? 1 : 0;
}
#endif

std::u16string Normalised(std::u16string_view text)
{
    std::u16string path;
    path.reserve(text.size());
    for (char16_t unit : text) {
        if (IsSeparator(unit)) {
            unit = kSeparator;
            // Doubled separators are one, but for the two that start a Windows server path.
            if (!path.empty() && path.back() == kSeparator && !(kServerPaths && path.size() == 1))
                continue;
        }
        path.push_back(unit);
    }
    // The separator of a root stays: "C:\" has length 3 and root 3 and is kept, while "a\" becomes
    // "a".
    if (path.size() > std::max<std::size_t>(RootLength(path), 1) && path.back() == kSeparator)
        path.pop_back();
    return path;
}

}  // namespace

bool Name::IsValid() const
{
    const std::u16string& units = text_.ToU16String();
    return !units.empty() && units != u"." && units != u".." && std::none_of(units.begin(), units.end(), IsSeparator) &&
           units.find(u'\0') == std::u16string::npos;
}

GS::UniString Name::GetExtension() const
{
    const std::u16string& units = text_.ToU16String();
    const std::size_t dot = units.rfind(u'.');
    // A dot at index 0 starts a hidden name, not an extension. "a.tar.gz" gives "gz", and "name."
    // gives an empty text.
    if (dot == std::u16string::npos || dot == 0)
        return GS::UniString();
    return GS::UniString(units.substr(dot + 1));
}

RelativeLocation::RelativeLocation(const GS::UniString& path)
{
    const std::u16string& units = path.ToU16String();
    // The text is not normalised here, so on Windows "/a" passes this test; its empty first name
    // is then refused in the loop.
    if (units.empty() || RootLength(units) != 0) {
        status_ = ErrParam;
        return;
    }
    std::size_t start = 0;
    for (;;) {
        std::size_t end = start;
        while (end < units.size() && !IsSeparator(units[end]))
            ++end;
        Name name{GS::UniString(units.substr(start, end - start))};
        // On Windows a name may not hold a drive's colon ("a/C:x" would leave the folder).
        if (!name.IsValid() || (kServerPaths && name.ToString().ToU16String().find(u':') != std::u16string::npos)) {
            // Names accepted before the bad one are dropped, so an invalid object holds none.
            names_.clear();
            status_ = ErrParam;
            return;
        }
        names_.push_back(std::move(name));
        if (end == units.size())
            return;
        // After a trailing separator start equals the size, and the next round reads an empty
        // name: "a/" is refused that way, not taken as "a".
        start = end + 1;
    }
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
    // A root ends in its separator already: "/" and "usr" give "/usr", while "/usr" and "lib" need
    // one put between them.
    if (path.back() != kSeparator)
        path.push_back(kSeparator);
    path += name.ToString().ToU16String();
    path_ = GS::UniString(std::move(path));
    return NoError;
}

GSErrCode Location::AppendToLocal(const RelativeLocation& relative)
{
    if (IsEmpty() || relative.GetStatus() != NoError)
        return ErrParam;
    // The names go onto a copy, so a failure halfway leaves this location unchanged; the copy
    // carries the user name along.
    Location extended = *this;
    for (const Name& name : relative.GetNames())
        if (const GSErrCode err = extended.AppendToLocal(name); err != NoError)
            return err;
    *this = std::move(extended);
    return NoError;
}

GSErrCode Location::DeleteLastLocalName()
{
    if (IsEmpty())
        return ErrParam;
    const std::u16string& path = path_.ToU16String();
    const std::size_t root = RootLength(path);
    const std::size_t separator = path.rfind(kSeparator);
    if (separator == std::u16string::npos || path.size() <= root)
        return ErrNoLastName;
    // The cut falls on the last separator but never inside the root: "/usr/lib" is cut at 4 to
    // "/usr", and "/usr", with its separator at 0 and a root of 1, becomes "/".
    path_ = GS::UniString(path.substr(0, std::max(separator, root)));
    return NoError;
}

GSErrCode Location::GetLastLocalName(Name* name) const
{
    if (name == nullptr || IsEmpty())
        return ErrParam;
    const std::u16string& path = path_.ToU16String();
    // A path that is all root has no last name; without this test "/" would give an empty one.
    if (!path.empty() && path.size() == RootLength(path))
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

}  // namespace IO

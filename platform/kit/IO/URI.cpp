/*
 * Reads the parts of an address out of its stored text. Each part getter splits the whole text
 * again, so nothing is cached and the order of calls does not matter. Split takes off the scheme,
 * the path and the user in turn, so that only host and port remain.
 */
#include "IO/URI.hpp"

#include <string>

namespace IO {

namespace {

struct URIParts {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path = "/";
};

URIParts Split(const std::string& text)
{
    URIParts parts;
    std::string rest = text;
    const std::size_t schemeEnd = rest.find("://");
    if (schemeEnd != std::string::npos) {
        parts.scheme = rest.substr(0, schemeEnd);
        rest = rest.substr(schemeEnd + 3);
    }
    const std::size_t pathStart = rest.find_first_of("/?#");
    if (pathStart != std::string::npos) {
        // A query or fragment without a path gets a slash put before it: "h?q" gives "/?q".
        parts.path = rest[pathStart] == '/' ? rest.substr(pathStart) : std::string("/").append(rest, pathStart);
        rest = rest.substr(0, pathStart);
    }
    const std::size_t userEnd = rest.rfind('@');
    if (userEnd != std::string::npos)
        rest = rest.substr(userEnd + 1);
    // The colons inside a bracketed address must not be taken for the port's: "[::1]:80" gives
    // host "::1" and port "80".
    if (!rest.empty() && rest.front() == '[') {
        const std::size_t close = rest.find(']');
        if (close == std::string::npos) {
            parts.host = rest.substr(1);
            return parts;
        }
        parts.host = rest.substr(1, close - 1);
        rest = rest.substr(close + 1);
        if (!rest.empty() && rest.front() == ':')
            parts.port = rest.substr(1);
        return parts;
    }
    const std::size_t colon = rest.rfind(':');
    if (colon != std::string::npos) {
        parts.port = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
    }
    parts.host = rest;
    return parts;
}

}  // namespace

GS::UniString URI::GetScheme() const
{
    return GS::UniString(Split(text_.ToUtf8()).scheme.c_str(), CC_UTF8);
}

GS::UniString URI::GetHost() const
{
    return GS::UniString(Split(text_.ToUtf8()).host.c_str(), CC_UTF8);
}

Int32 URI::GetPort() const
{
    const std::string port = Split(text_.ToUtf8()).port;
    // At most five digits, and nothing but digits, reach std::stol, so it can neither throw nor
    // overflow.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return static_cast<Int32>(std::stol(port));
}

GS::UniString URI::GetPath() const
{
    return GS::UniString(Split(text_.ToUtf8()).path.c_str(), CC_UTF8);
}

}  // namespace IO

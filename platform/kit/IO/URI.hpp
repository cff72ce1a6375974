#pragma once

// IO::URI: an address such as "http://localhost:8080/", kept as its text and read into its parts
// (scheme, host, port, path) when asked.

#include "GSRoot/UniString.hpp"

namespace IO {

class URI {
public:
    URI() = default;
    explicit URI(const GS::UniString& text) : text_(text) {}

    const GS::UniString& ToString() const { return text_; }

    // The parts of "scheme://[user@]host[:port][/path]". The host of a bracketed IPv6 literal
    // comes without its brackets; the port is 0 when the text gives none (or gives no number);
    // the path is "/" when the text has none.
    GS::UniString GetScheme() const;
    GS::UniString GetHost() const;
    Int32 GetPort() const;
    GS::UniString GetPath() const;

private:
    GS::UniString text_;
};

}  // namespace IO

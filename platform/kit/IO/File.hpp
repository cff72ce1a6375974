#pragma once

// IO::File: a file opened at a location to be read, never created by opening it.

#include "IO/Location.hpp"

namespace IO {

// The location is no file (nothing is there, or a folder is).
inline constexpr GSErrCode ErrNotFile = static_cast<GSErrCode>(0x82010005);

class File {
public:
    enum OpenMode : Int32 {
        ReadMode = 1,
    };
    // Opens the file; GetStatus says whether that worked.
    File(const Location& location, OpenMode mode);
    // NoError for a readable regular file; ErrParam for an empty location, ErrNotFile when no
    // file is there, ErrIO when it cannot be read.
    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

private:
    Location location_;
    GSErrCode status_;
};

}  // namespace IO

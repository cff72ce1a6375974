#pragma once

// IO::Folder: a folder opened at a location, to ask what it holds. Entries are listed in the
// order of their names (UTF-16 units compared), so every walk over a folder goes the same way
// whatever order the file system keeps them in.

#include "IO/Location.hpp"

#include <functional>

namespace IO {

// The location is no folder (nothing is there, or a file is).
inline constexpr GSErrCode ErrNotFolder = static_cast<GSErrCode>(0x82010004);

class Folder {
public:
    // Opens the folder; GetStatus says whether that worked.
    explicit Folder(const Location& location);

    // NoError for a readable folder; ErrParam for an empty location, ErrNotFolder when no folder
    // is there, ErrIO when it cannot be read.
    GSErrCode GetStatus() const { return status_; }
    const Location& GetLocation() const { return location_; }

    // Calls the visitor for each entry in name order until it answers false. An entry counts
    // as a folder when it is one or links to one.
    GSErrCode Enumerate(const std::function<bool(const Name& name, bool isFolder)>& visitor) const;
    // Whether the folder holds an entry of that name (of any kind).
    GSErrCode Contains(const Name& name, bool* result) const;

private:
    Location location_;
    GSErrCode status_;
};

}  // namespace IO

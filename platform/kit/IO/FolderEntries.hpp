#pragma once

// What a folder walk asks the file system, one implementation per platform.

#include "IO/Folder.hpp"

#include <vector>

namespace IO::FolderEntries {

// NoError for a readable folder; ErrNotFolder when no folder is there, ErrIO when it cannot be read.
GSErrCode FolderStatus(const Location& folder);
// The names of the folder's entries (not "." and ".."), in no particular order.
GSErrCode ListNames(const Location& folder, std::vector<GS::UniString>& names);
// Whether the entry is a folder or links to one.
bool IsFolderAt(const Location& entry);
// Whether anything is at the location, without following a link at its end.
GSErrCode EntryExists(const Location& entry, bool* result);

}  // namespace IO::FolderEntries

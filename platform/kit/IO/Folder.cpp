/*
 * Reads a folder's status once, on construction, and refuses walks and lookups unless it is
 * NoError. FolderEntries does the platform's part.
 */
#include "IO/Folder.hpp"

#include "IO/FolderEntries.hpp"

#include <algorithm>
#include <vector>

namespace IO {

Folder::Folder(const Location& location) : location_(location), status_(NoError)
{
    status_ = location_.IsEmpty() ? ErrParam : FolderEntries::FolderStatus(location_);
}

GSErrCode Folder::Enumerate(const std::function<bool(const Name& name, bool isFolder)>& visitor) const
{
    if (status_ != NoError)
        return status_;
    if (!visitor)
        return ErrParam;
    std::vector<GS::UniString> names;
    // The names are all collected before the first visit, so entries the visitor adds or removes
    // do not change the list being walked.
    if (const GSErrCode err = FolderEntries::ListNames(location_, names); err != NoError)
        return err;
    std::sort(names.begin(), names.end());
    for (const GS::UniString& text : names) {
        const Name name(text);
        // A fresh copy for each name, because AppendToLocal extends the location it is called on.
        Location entry = location_;
        if (entry.AppendToLocal(name) != NoError)
            continue;
        // Stopping early still returns NoError, like a complete walk.
        if (!visitor(name, FolderEntries::IsFolderAt(entry)))
            break;
    }
    return NoError;
}

GSErrCode Folder::Contains(const Name& name, bool* result) const
{
    if (result == nullptr || !name.IsValid())
        return ErrParam;
    if (status_ != NoError)
        return status_;
    Location entry = location_;
    if (entry.AppendToLocal(name) != NoError)
        return ErrParam;
    return FolderEntries::EntryExists(entry, result);
}

}  // namespace IO

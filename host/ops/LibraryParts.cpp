// Host operations of library parts: reading a part of the catalogue by its index or searching it
// by name.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"

#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"

#include <cstring>
#include <new>

namespace HostImplementation {

using DevHost::TheHost;

namespace {

template <std::size_t N>
void CopyText16(const std::string& utf8, GS::uchar_t (&buffer)[N])
{
    const std::u16string text = GS::Utf8ToUtf16(utf8);
    const std::size_t count = std::min(text.size(), N - 1);
    std::memcpy(buffer, text.data(), count * sizeof(GS::uchar_t));
    buffer[count] = 0;
}

template <std::size_t N>
std::string Text8Of(const GS::uchar_t (&buffer)[N])
{
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return GS::Utf16ToUtf8(std::u16string_view(buffer, length));
}

// Fills the record from the part; the location is a new one, the caller's to delete.
GSErrCode FillRecord(const HostModel::LibraryPart& part, API_LibPart& record)
{
    IO::Location* location = new (std::nothrow) IO::Location(("Library/" + part.fileName).c_str());
    if (location == nullptr)
        return APIERR_MEMFULL;
    ZeroFill(record);
    record.typeID = part.type;
    record.index = part.index;
    CopyText16(part.name, record.docu_UName);
    CopyText16(part.fileName, record.file_UName);
    const std::string unId = part.OwnUnId();
    std::snprintf(record.ownUNID, sizeof(record.ownUNID), "%s", unId.c_str());
    record.location = location;
    record.isTemplate = false;
    record.isPlaceable = part.isPlaceable;
    return NoError;
}

}  // namespace

GSErrCode HostLibraryPartGet(API_Token, API_LibPart* libPart)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPart* part = TheHost().project.libraryParts.Find(libPart->index);
    if (part == nullptr)
        return APIERR_NOTFOUND;
    return FillRecord(*part, *libPart);
}

GSErrCode HostLibraryPartSearch(API_Token, API_LibPart* libPart, bool, bool)
{
    if (libPart == nullptr)
        return APIERR_BADPARS;
    const HostModel::LibraryPartCatalogue& catalogue = TheHost().project.libraryParts;
    const HostModel::LibraryPart* part = nullptr;
    if (libPart->docu_UName[0] != 0)
        part = catalogue.FindByName(Text8Of(libPart->docu_UName));
    if (part == nullptr && libPart->ownUNID[0] != 0)
        part = catalogue.FindByUnId(std::string(libPart->ownUNID, strnlen(libPart->ownUNID, sizeof(libPart->ownUNID))));
    if (part == nullptr)
        return APIERR_NOTFOUND;
    return FillRecord(*part, *libPart);
}

}  // namespace HostImplementation

// Host operations of the loaded libraries: listing and reloading them, and registering a file
// of a library as a new part of the catalogue.

#include "Host.hpp"
#include "ops/HostOperationImplementations.hpp"
#include "ops/ParameterLists.hpp"

#include "GSRoot/Guid.hpp"
#include "GSRoot/UniString.hpp"
#include "IO/Location.hpp"
#include "IO/NativeFiles.hpp"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace HostImplementation {

using DevHost::TheHost;

GSErrCode HostLibraryList(API_Token, GS::Array<API_LibraryInfo>* libraries)
{
    if (libraries == nullptr)
        return APIERR_BADPARS;
    libraries->Clear();
    for (const HostModel::LoadedLibrary& library : TheHost().project.libraries.libraries) {
        API_LibraryInfo record;
        ZeroFill(record);
        std::snprintf(record.location, sizeof record.location, "%s", library.location.c_str());
        CopyText(GS::Utf8ToUtf16(library.name), record.name);
        record.libraryType = library.kind;
        record.available = library.available;
        record.readOnly = library.readOnly;
        CopyText(GS::Utf8ToUtf16(library.urlWebLibrary), record.urlWebLibrary);
        CopyText(GS::Utf8ToUtf16(library.twServerUrl), record.twServerUrl);
        libraries->Push(record);
    }
    return NoError;
}

// A reload reads the same libraries anew; the project counts the reloads.
GSErrCode HostLibrariesReload(API_Token)
{
    ++TheHost().project.libraries.reloads;
    return NoError;
}

GSErrCode HostLibraryPartCountGet(API_Token, Int32* count)
{
    if (count == nullptr)
        return APIERR_BADPARS;
    *count = static_cast<Int32>(TheHost().project.libraryParts.Parts().size());
    return NoError;
}

// The file must be there; the part takes the file's name without its extension as its document
// name, which no other part may have, and new identifiers.
GSErrCode HostLibraryPartRegister(API_Token, API_LibPart* libPart)
{
    if (libPart == nullptr || libPart->location == nullptr || libPart->typeID < APILib_SpecID || libPart->typeID > APILib_OpeningSymbolID)
        return APIERR_BADPARS;
    const std::filesystem::path file = IO::NativePath(libPart->location->ToNativePath());
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return APIERR_BADPARS;
    DevHost::Host& host = TheHost();
    HostModel::LibraryPart part;
    part.type = libPart->typeID;
    part.fileName = IO::Utf8PathText(file.filename());
    part.name = IO::Utf8PathText(file.stem());
    part.location = libPart->location->ToNativePath();
    if (part.name.empty())
        return APIERR_BADNAME;
    if (host.project.libraryParts.FindByName(part.name) != nullptr)
        return APIERR_NAMEALREADYUSED;
    part.mainGuid = GSGuid2APIGuid(GS::Guid::Generate());
    part.revisionGuid = GSGuid2APIGuid(GS::Guid::Generate());
    libPart->index = host.project.libraryParts.Add(std::move(part));
    return NoError;
}

}  // namespace HostImplementation

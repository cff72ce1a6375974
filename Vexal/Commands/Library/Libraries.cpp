// The loaded libraries and the parts of their catalogue: listing and reloading the libraries,
// listing the parts by type.

#include "Vexal/Commands/LibraryCommands.hpp"

#include "HostOperations.hpp"
#include "IO/Location.hpp"
#include "Vexal/Framework/ElementDetailWriters.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include <iterator>
#include <string>

namespace {

// Indexed directly by the host's library type, from 0, so the order is part of the meaning:
// inserting a name in the middle would rename every kind after it.
constexpr const char* kLibraryKindNames[] = {
    "Undefined", "LocalLibrary", "UrlLibrary", "BuiltInLibrary", "EmbeddedLibrary", "OtherObject", "UrlOtherObject", "ServerLibrary",
};

// By type id, from 1.
constexpr const char* kLibraryPartTypeNames[] = {
    "Spec",  "Window", "Door",       "Object",   "Lamp",          "Room",    "Property",
    "PlanSign", "Label", "Macro", "Picture", "ListScheme", "Skylight", "OpeningSymbol",
};

// A fixed text buffer of a host record, up to its terminator or its end.
template <std::size_t N>
GS::UniString BufferText(const GS::uchar_t (&buffer)[N])
{
    // The bound is tested before the character is read, so a full buffer without a terminator ends
    // at N and nothing past it is touched. With N = 4 and four non-zero characters the length is
    // 4.
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return GS::UniString(std::u16string(buffer, buffer + length));
}

// The same for narrow buffers; the array's element type picks the overload. Both take the array by
// reference because N comes from its type, so a plain pointer does not fit.
template <std::size_t N>
std::string BufferText(const char (&buffer)[N])
{
    std::size_t length = 0;
    while (length < N && buffer[length] != 0)
        ++length;
    return std::string(buffer, length);
}

// Takes the narrow path through IO::Location to get the text meant for display. The parameter's
// size is fixed, so only a 1024-character array can be passed.
GS::UniString DisplayTextOf(const char (&path)[1024])
{
    GS::UniString text;
    IO::Location(BufferText(path)).ToDisplayText(&text);
    return text;
}

// The record's first URL text serves the kinds that have one: a web library's or a teamwork
// server's.
GS::ObjectState LibraryEntry(const API_LibraryInfo& library)
{
    // The two flags exclude each other, so at most one of the URL members below gets a text from
    // the record.
    const bool webLibrary = library.libraryType == API_UrlLibrary || library.libraryType == API_UrlOtherObject;
    const bool serverLibrary = library.libraryType == API_ServerLibrary;
    GS::ObjectState entry;
    entry.Add("name", BufferText(library.name));
    entry.Add("path", DisplayTextOf(library.location));
    entry.Add("type", LibraryKindName(library.libraryType));
    entry.Add("available", library.available);
    entry.Add("readOnly", library.readOnly);
    // Both URL members are present for every kind, empty where they do not apply: a local library
    // has two empty ones, a server library only its twServerUrl filled from the record.
    entry.Add("twServerUrl", serverLibrary ? BufferText(library.twServerUrl) : GS::UniString());
    entry.Add("urlWebLibrary", webLibrary ? BufferText(library.urlWebLibrary) : GS::UniString());
    return entry;
}

// Limits the listed failures, not the counted ones. The response schema of
// GetAvailableLibraryParts states this number in words, so the two have to change together.
constexpr std::size_t kSkippedSampleSize = 5;

}  // namespace

// Kinds 0 to 7 have names: 7 gives "ServerLibrary", while -1 and 8 give an empty text instead of
// reading outside the table.
GS::UniString LibraryKindName(Int32 kind)
{
    if (kind < 0 || static_cast<std::size_t>(kind) >= std::size(kLibraryKindNames))
        return GS::UniString();
    return GS::UniString(kLibraryKindNames[kind]);
}

GS::UniString LibraryPartTypeName(Int32 typeId)
{
    // Ids start at 1, so the upper test is > and not >=: id 14 is the last valid one and reads
    // entry 13, "OpeningSymbol". Ids 0 and 15 give "Unknown".
    if (typeId < 1 || static_cast<std::size_t>(typeId) > std::size(kLibraryPartTypeNames))
        return GS::UniString("Unknown");
    return GS::UniString(kLibraryPartTypeNames[typeId - 1]);
}

// The way back from LibraryPartTypeName, with "Pict" accepted as a second word for pictures.
// Nothing comes back for "Spec", for an empty text or for a word in other letter case, and AddFile
// then refuses the type.
std::optional<API_LibTypeID> LibraryPartTypeToRegister(const GS::UniString& word)
{
    if (word == GS::UniString("Pict"))
        return APILib_PictID;
    // Every named type but the first ("Spec") can be registered.
    for (std::size_t i = 1; i < std::size(kLibraryPartTypeNames); ++i)
        if (word == GS::UniString(kLibraryPartTypeNames[i]))
            return static_cast<API_LibTypeID>(i + 1);
    return std::nullopt;
}

// Goes without the common schema, as the response schema below is written out in full and holds no
// "#/" reference; the other two commands here refer to shared definitions.
GetLibrariesCommand::GetLibrariesCommand() : CommandBase(kWithoutCommonSchema) {}

GS::String GetLibrariesCommand::GetCommandName() const
{
    return "GetLibraries";
}

GS::Optional<GS::UniString> GetLibrariesCommand::GetDocumentedResponseSchema() const
{
    // Only three members are required, though LibraryEntry writes all seven. Since additional
    // properties are not admitted, a member added there has to be declared here as well.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "libraries": {
            "type": "array",
            "description": "A list of project libraries.",
            "items": {
                "type": "object",
                "description": "Library",
                "properties": {
                    "name": {
                        "type": "string",
                        "description": "Library name."
                    },
                    "path": {
                        "type": "string",
                        "description": "A filesystem path to library location."
                    },
                    "type": {
                        "type": "string",
                        "description": "Library type."
                    },
                    "available": {
                        "type": "boolean",
                        "description": "Is library not missing."
                    },
                    "readOnly": {
                        "type": "boolean",
                        "description": "Is library not writable."
                    },
                    "twServerUrl": {
                        "type": "string",
                        "description": "URL address of the TeamWork server hosting the library."
                    },
                    "urlWebLibrary": {
                        "type": "string",
                        "description": "URL of the downloaded Internet library."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "type",
                    "path"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "libraries"
    ]
})");
}

GS::ObjectState GetLibrariesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<API_LibraryInfo> libraries;
    // A failed listing answers an error and not an empty list, so a caller can tell it from a
    // project that has no libraries.
    if (const GSErrCode err = HostLibraryList(&libraries); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to retrive libraries."));
    GS::Array<GS::ObjectState> entries;
    for (const API_LibraryInfo& library : libraries)
        entries.Push(LibraryEntry(library));
    GS::ObjectState response;
    response.Add("libraries", entries);
    return response;
}

ReloadLibrariesCommand::ReloadLibrariesCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ReloadLibrariesCommand::GetCommandName() const
{
    return "ReloadLibraries";
}

GS::Optional<GS::UniString> ReloadLibrariesCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

// Success and failure both answer in the form of an execution result, as the response schema
// promises, so the failure does not go through CreateErrorResponse as in the other two commands.
GS::ObjectState ReloadLibrariesCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    if (const GSErrCode err = HostLibrariesReload(); err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to reload libraries."));
    return CreateSuccessfulExecutionResult();
}

GetAvailableLibraryPartsCommand::GetAvailableLibraryPartsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetAvailableLibraryPartsCommand::GetCommandName() const
{
    return "GetAvailableLibraryParts";
}

GS::Optional<GS::UniString> GetAvailableLibraryPartsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "filterByTypeId": {
            "$ref": "#/LibraryPartType",
            "description": "Optional. Filter by libpart type (matches the value returned by LibPartTypeIdToString)."
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> GetAvailableLibraryPartsCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "libraryParts": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "guid": {
                        "type": "string"
                    },
                    "index": {
                        "type": "integer"
                    },
                    "documentName": {
                        "type": "string"
                    },
                    "fileName": {
                        "type": "string"
                    },
                    "typeId": {
                        "$ref": "#/LibraryPartType"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "guid",
                    "index",
                    "documentName",
                    "fileName",
                    "typeId"
                ]
            }
        },
        "skippedSample": {
            "type": "array",
            "description": "First five failed indices with their ACAPI error code, for diagnostic.",
            "items": {
                "type": "object",
                "properties": {
                    "index": {
                        "type": "integer"
                    },
                    "code": {
                        "type": "integer"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "index",
                    "code"
                ]
            }
        },
        "skippedCount": {
            "type": "integer",
            "description": "Library parts that ACAPI_LibraryPart_Get failed to read. Non-zero means the inventory is partial."
        }
    },
    "additionalProperties": false,
    "required": [
        "libraryParts",
        "skippedCount"
    ]
})");
}

// Reads the catalogue part by part and sorts each index into one of three outcomes: listed, left
// out by the filter, or counted as skipped because the host could not read it. One unreadable part
// does not stop the listing.
GS::ObjectState GetAvailableLibraryPartsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Stays empty without the member, and an empty filter lets every type through.
    GS::UniString filter;
    parameters.Get("filterByTypeId", filter);
    // The comparison below is made with the names of LibraryPartTypeName, which calls this type
    // "Picture"; left as "Pict" the filter would match no part.
    if (filter == GS::UniString("Pict"))
        filter = GS::UniString("Picture");

    Int32 count = 0;
    if (const GSErrCode err = HostLibraryPartCountGet(&count); err != NoError)
        return CreateErrorResponse(err, GS::UniString("Failed to enumerate library parts."));

    GS::Array<GS::ObjectState> parts;
    GS::Array<GS::ObjectState> skippedSample;
    Int32 skipped = 0;
    // The indices run from 1 up to and including count, so a count of 0 answers empty lists and a
    // skippedCount of 0.
    for (Int32 index = 1; index <= count; ++index) {
        API_LibPart part;
        // Zeroed afresh for each index, so nothing of the previous part remains and location is
        // null until the host sets it. The release below can then delete it on every path, both
        // continues included.
        ZeroFill(part);
        part.index = index;
        const GSErrCode err = HostLibraryPartGet(&part);
        // The part's location is ours whatever the host answered.
        const ScopeExitAction releaseLocation([&part] { delete part.location; });
        // Failures are handled before the filter, because the type of an unread part is not known.
        // skippedCount therefore covers the whole catalogue, even when the request asks for one
        // type.
        if (err != NoError) {
            // Tested before the count is raised, so the failures seen at 0 to 4 are recorded. With
            // eight failures the sample holds the first five and skippedCount is 8.
            if (static_cast<std::size_t>(skipped) < kSkippedSampleSize) {
                GS::ObjectState sample;
                sample.Add("index", index);
                sample.Add("code", static_cast<Int32>(err));
                skippedSample.Push(sample);
            }
            ++skipped;
            continue;
        }
        const GS::UniString typeName = LibraryPartTypeName(part.typeID);
        // A part of another type is left out silently and does not count as skipped. The filter
        // "Unknown" would select the parts whose id lies outside the name table.
        if (!filter.IsEmpty() && typeName != filter)
            continue;
        // Forces a terminator into the last place, as the buffer is next parsed as text and its
        // length is not passed along.
        part.ownUNID[sizeof part.ownUNID - 1] = '\0';
        GS::ObjectState entry;
        // Only the first identifier of the parsed pair is given out.
        entry.Add("guid", APIGuidToString(ParseGuidPair(part.ownUNID).first));
        entry.Add("index", part.index);
        entry.Add("documentName", BufferText(part.docu_UName));
        entry.Add("fileName", BufferText(part.file_UName));
        entry.Add("typeId", typeName);
        parts.Push(entry);
    }
    GS::ObjectState response;
    response.Add("libraryParts", parts);
    // Added even when empty, though the schema does not require it; skippedCount is what tells
    // whether the list of parts is complete.
    response.Add("skippedSample", skippedSample);
    response.Add("skippedCount", skipped);
    return response;
}

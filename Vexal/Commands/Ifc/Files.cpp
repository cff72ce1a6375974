// The group "IFC Commands": opening, merging and saving IFC files, which the host's own IFC
// add-on does; the add-on is called through the host and only its answer code is relied on.

#include "Vexal/Commands/IfcCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"

#include <cstring>
#include <utility>

namespace {

// Exact words, case included.
Int16 NumberOfWord(const GS::UniString& word, std::initializer_list<std::pair<const char*, Int16>> table)
{
    // The first matching row wins. Zero is the answer for an unknown word, so no table may use 0
    // as a number: "merge" finds its row, "Merge" gives 0.
    for (const auto& [text, number] : table)
        if (word == GS::UniString(text))
            return number;
    return 0;
}

}  // namespace

IFCFileOperationCommand::IFCFileOperationCommand() : CommandBase(kUsesCommonSchema) {}

GS::String IFCFileOperationCommand::GetCommandName() const
{
    return "IFCFileOperation";
}

GS::Optional<GS::UniString> IFCFileOperationCommand::GetInputSchema() const
{
    // The words of both enums are repeated in the tables in Execute; a word added here alone would
    // pass the schema and then be refused there as invalid.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "method": {
            "type": "string",
            "description": "The file operation method to use.",
            "enum": [
                "save",
                "merge",
                "open"
            ]
        },
        "ifcFilePath": {
            "type": "string",
            "description": "The target IFC file to use."
        },
        "fileType": {
            "type": "string",
            "description": "The type of the IFC file. The default is 'ifc'.",
            "enum": [
                "ifc",
                "ifcxml",
                "ifczip",
                "ifcxmlzip"
            ]
        }
    },
    "additionalProperties": false,
    "required": [
        "method",
        "ifcFilePath"
    ]
})");
}

GS::Optional<GS::UniString> IFCFileOperationCommand::GetDocumentedResponseSchema() const
{
    return GS::UniString(R"({
    "$ref": "#/ExecutionResult"
})");
}

// All parameters are checked before the handle is allocated, so a bad request never reaches the
// add-on.
GS::ObjectState IFCFileOperationCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    if (!parameters.Get("ifcFilePath", path))
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("ifcFilePath parameter is missing"));
    GS::UniString method;
    if (!parameters.Get("method", method))
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("method parameter is missing"));

    API_IFCFileOperationPars pars;
    // The whole structure is copied into the handle later, so fields not set below must be zero
    // rather than leftover stack contents.
    ZeroFill(pars);
    pars.fileFormat = APIFType_IfcFile;
    // "save" becomes 4, not 3: the numbers are not the positions in the list, so a row cannot be
    // renumbered by counting.
    pars.method = NumberOfWord(method, {{"open", 1}, {"merge", 2}, {"save", 4}});
    if (pars.method == 0)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("method parameter is invalid"));
    // The default stands when the request has no fileType, which is why the result of Get is not
    // looked at.
    GS::UniString fileType("ifc");
    parameters.Get("fileType", fileType);
    pars.fileType = NumberOfWord(fileType, {{"ifc", 1}, {"ifcxml", 2}, {"ifczip", 3}, {"ifcxmlzip", 4}});
    if (pars.fileType == 0)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("fileType parameter is invalid"));

    // The path is split in two for the add-on: the full location, and its last part as the file's
    // name. A path with no last part is refused.
    const IO::Location location(path);
    IO::Name name;
    // A zero character would end the file's name early and reach some other file.
    if (path.Contains(u'\0') || location.GetLastLocalName(&name) != NoError)
        return CreateFailedExecutionResult(APIERR_BADPARS, GS::UniString("ifcFilePath parameter is invalid"));
    // Only the addresses are stored, and the copy in the handle carries the same addresses. Both
    // locals therefore have to outlive the host call, which they do by living until Execute
    // returns.
    pars.file = &location;
    pars.fileName = &name;
    pars.options = 1;

    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(sizeof pars), ALLOCATE_CLEAR, 0);
    // Covers each return from here on, so neither a refused call nor a successful one leaves the
    // handle allocated.
    const ScopeExitAction releaseHandle([&handle]() { BMKillHandle(&handle); });
    if (handle == nullptr)
        return CreateFailedExecutionResult(APIERR_MEMFULL, GS::UniString("Failed to execute the IFC operation"));
    // A handle points to the pointer of its block, so one dereference gives the destination. The
    // block was allocated with exactly this size.
    std::memcpy(*handle, &pars, sizeof pars);
    // The host's code is passed on unchanged, with one message for all three methods, so the code
    // is what tells failures apart.
    if (const GSErrCode err = HostAddOnCommandCall(&kIfcAddOnModule, kIfcFileOperationCommand, kIfcFileOperationVersion, handle,
                                                   nullptr, true);
        err != NoError)
        return CreateFailedExecutionResult(err, GS::UniString("Failed to execute the IFC operation"));
    return CreateSuccessfulExecutionResult();
}

// Issues to and from BCF files. The host reads and writes the files; the add-on chooses the
// issues and hands an import the project's IFC relations.

#include "Vexal/Commands/IssueManagementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include "IO/Location.hpp"

#include <algorithm>
#include <iterator>

namespace {

// The host kit's error value of its value-tree readers, answered for rejected input.
constexpr GSErrCode kReaderError = -7003;

// Both commands return this before any host call, so rejected input changes neither the project
// nor a file.
GS::ObjectState InvalidInput()
{
    return CreateFailedExecutionResult(kReaderError, "Invalid input parameters.");
}

// Both descriptions are pasted between quotes into the JSON text of the two input schemas, so they
// must not contain a double quote or a bare backslash.
constexpr const char* kPathDescription = "The os path to the bcf file, including it's name.";
constexpr const char* kAlignDescription = "Align BCF views by Archicad Survey Point or Archicad Project Origin.";

// The issues an export names, in order, or every issue of the project when it names none.
GSErrCode IssuesToExport(const GS::ObjectState& parameters, GS::Array<API_Guid>& issues)
{
    // An empty list counts as naming no issue, so "issues": [] exports the whole project and not
    // nothing.
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "issues");
    if (!items.IsEmpty()) {
        issues = GetGuidsFromObjectStates(items, [](const GS::ObjectState& item) { return GetGuidFromField(item, "issueId"); });
        return NoError;
    }
    GS::Array<API_MarkUpType> all;
    if (const GSErrCode err = HostMarkUpList(&APINULLGuid, &all); err != NoError)
        return err;
    // The export call takes identifiers only, so the rest of each listed issue is dropped.
    issues = all.Transform([](const API_MarkUpType& issue) { return issue.guid; });
    return NoError;
}

}  // namespace

// Reads the relations through the first export translator the host lists. No translator, or one
// without an inner reference, is not an error: the result is NoError with empty tables, and the
// import goes on with those.
GSErrCode CollectIfcRelationTables(IfcRelationTables& tables)
{
    // Reset first, so each early return leaves empty tables and not what the caller had in them.
    tables = IfcRelationTables{};
    GS::Array<API_IFCTranslatorIdentifier> translators;
    if (const GSErrCode err = HostIfcExportTranslatorsGet(&translators); err != NoError)
        return err;
    if (translators.IsEmpty())
        return NoError;
    // Value-initialised, so innerReference is null until the copy below succeeds. The name is an
    // array member and cannot be assigned, hence the element-wise copy.
    API_IFCTranslatorIdentifier first{};
    std::copy(std::begin(translators[0].name), std::end(translators[0].name), first.name);
    // Set up before the handle is copied, so every return below releases the copy, including the
    // one where copying fails.
    ScopeExitAction releaseCopy([&first]() { BMKillHandle(&first.innerReference); });
    if (const GSErrCode err = BMHandleToHandle(translators[0].innerReference, &first.innerReference); err != NoError)
        return err;
    if (first.innerReference == nullptr)
        return NoError;
    // The return value is computed before the scope guard runs, so the copied handle is still
    // alive during this call.
    return HostIfcRelationsGet(&first, &tables);
}

// Callback for HostMarkUpsImportFromBcf: relations is the map to fill, and tables is the untyped
// pointer that was handed over with the callback. With either one null it adds nothing and still
// reports success.
GSErrCode ProvideIfcRelationTables(IfcRelationTablesByModel* relations, void* tables)
{
    if (relations == nullptr || tables == nullptr)
        return NoError;
    // The cast holds only because the import passes the address of an IfcRelationTables. Change
    // the type there and here together, since the compiler cannot check it.
    const IfcRelationTables& provided = *static_cast<const IfcRelationTables*>(tables);
    GS::UniString name;
    // Looks for the top of the containment tree: a container that is not itself contained in
    // anything. With wall in storey, storey in building and building in project, storey and
    // building are keys and are passed over, so name becomes project. With several such tops the
    // last one visited wins, and with no containment name stays empty.
    for (const auto& [object, container] : provided.containment)
        if (!provided.containment.ContainsKey(container))
            name = container;
    // The whole set of tables is stored under the name of that topmost container.
    relations->Put(name, provided);
    return NoError;
}

// ---- ExportIssuesToBCF

ExportIssuesToBCFCommand::ExportIssuesToBCFCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ExportIssuesToBCFCommand::GetCommandName() const
{
    return "ExportIssuesToBCF";
}

GS::Optional<GS::UniString> ExportIssuesToBCFCommand::GetInputSchema() const
{
    // The first piece is made a GS::UniString because two plain character pointers cannot be
    // added. The literals break off right after an opening quote and resume with the closing one,
    // so the inserted description becomes a JSON string.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "issues": {
            "$ref": "#/Issues",
            "description": "Leave it empty to export all issues."
        },
        "exportPath": {
            "type": "string",
            "description": ")") + kPathDescription + R"("
        },
        "useExternalId": {
            "type": "boolean",
            "description": "Use external IFC ID or Archicad IFC ID as referenced in BCF topics."
        },
        "alignBySurveyPoint": {
            "type": "boolean",
            "description": ")" + kAlignDescription + R"("
        }
    },
    "additionalProperties": false,
    "required": ["exportPath", "useExternalId", "alignBySurveyPoint"]
})";
}

GS::Optional<GS::UniString> ExportIssuesToBCFCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState ExportIssuesToBCFCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    bool useExternalId = false;
    bool alignBySurveyPoint = false;
    // All three are required, also the two switches: their false initial values are no defaults,
    // because a missing one rejects the call.
    if (!parameters.Get("exportPath", path) || !parameters.Get("useExternalId", useExternalId) ||
        !parameters.Get("alignBySurveyPoint", alignBySurveyPoint))
        return InvalidInput();
    // A failed listing writes nothing: an empty file would pass for a project without issues.
    GS::Array<API_Guid> issues;
    GSErrCode err = IssuesToExport(parameters, issues);
    // The file is touched only when the issues could be chosen. Unlike the import, the export
    // opens no undo step.
    if (err == NoError) {
        const IO::Location location(path);
        err = HostMarkUpsExportToBcf(&location, &issues, useExternalId, alignBySurveyPoint);
    }
    // A failed listing and a failed export share this message, so only the code tells them apart.
    if (err != NoError)
        return CreateFailedExecutionResult(err, "Failed to export issues.");
    return CreateSuccessfulExecutionResult();
}

// ---- ImportIssuesFromBCF

ImportIssuesFromBCFCommand::ImportIssuesFromBCFCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ImportIssuesFromBCFCommand::GetCommandName() const
{
    return "ImportIssuesFromBCF";
}

GS::Optional<GS::UniString> ImportIssuesFromBCFCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "importPath": {
            "type": "string",
            "description": ")") + kPathDescription + R"("
        },
        "alignBySurveyPoint": {
            "type": "boolean",
            "description": ")" + kAlignDescription + R"("
        }
    },
    "additionalProperties": false,
    "required": ["importPath", "alignBySurveyPoint"]
})";
}

GS::Optional<GS::UniString> ImportIssuesFromBCFCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState ImportIssuesFromBCFCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    bool alignBySurveyPoint = false;
    // Checked before the undo step is opened, so bad input leaves no step behind.
    if (!parameters.Get("importPath", path) || !parameters.Get("alignBySurveyPoint", alignBySurveyPoint))
        return InvalidInput();
    const IO::Location location(path);
    // Collecting the relations and importing run inside one undo step, and the lambda's code is
    // the result of both.
    const GSErrCode err = RunOneResultUndoStep("Import BCF Issues", [&]() {
        // Without the relations the host would link no topic to its elements, so a failed read
        // of them stops the import before the file is read.
        IfcRelationTables tables;
        if (const GSErrCode collected = CollectIfcRelationTables(tables); collected != NoError)
            return collected;
        // The callback and &tables belong together: the pointer comes back as the callback's
        // second argument. The tables are local to this lambda and so outlive the host call that
        // uses them.
        return HostMarkUpsImportFromBcf(&location, true, ProvideIfcRelationTables, &tables, 0, alignBySurveyPoint);
    });
    if (err != NoError)
        return CreateFailedExecutionResult(err, "Failed to import issues.");
    return CreateSuccessfulExecutionResult();
}

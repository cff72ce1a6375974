/*
 * Makes a worksheet in the project and, unless told otherwise, makes it the current database so
 * that later commands draw into it. Execute fills one database record, and the host completes that
 * same record on creation. The record then serves both to enter the worksheet and to report its
 * id, so creation has to come first.
 */
#include "Src/Commands/CreateWorksheetCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

// Only the name is required. The default of true for makeCurrent is not applied by the schema;
// Execute sets it.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"name": {"type": "string", "minLength": 1, "description": "The worksheet's name in the Project Map."},
		"referenceId": {"type": "string", "description": "Its reference id; used when not empty."},
		"makeCurrent": {"type": "boolean", "description": "Stand in the new worksheet at once, so the same run can draw into it. Default true."}
	},
	"additionalProperties": false,
	"required": ["name"]
})";

// isCurrent tells a worksheet that was made and entered from one that was only made. Failures
// carry error instead.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the worksheet was made."},
		"databaseId": {
			"type": "object",
			"description": "The new worksheet's database.",
			"properties": {"guid": {"type": "string"}}
		},
		"isCurrent": {"type": "boolean", "description": "Whether the host now stands in the worksheet."},
		"error": {"type": "object", "description": "Why the worksheet could not be made or entered."}
	}
})";

}  // namespace

GS::String CreateWorksheetCommand::GetCommandName() const
{
    return GS::String("CreateWorksheet");
}

GS::Optional<GS::UniString> CreateWorksheetCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> CreateWorksheetCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState CreateWorksheetCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    // Checked here as well as by minLength in the schema, so an empty name never reaches the host.
    if (!parameters.Get("name", name) || name.IsEmpty())
        return MakeErrorResult(GS::UniString("A worksheet needs a name."), APIERR_BADPARS);

    API_DatabaseInfo worksheet;
    // Clearing the record leaves the reference id empty when the request gives none.
    ZeroFill(worksheet);
    worksheet.typeID = APIWind_WorksheetID;
    CopyToUniCharBuffer(name, worksheet.name);
    GS::UniString referenceId;
    if (parameters.Get("referenceId", referenceId) && !referenceId.IsEmpty())
        CopyToUniCharBuffer(referenceId, worksheet.ref);
    if (const GSErrCode err = HostDatabaseCreate(&worksheet, nullptr, 0); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to create the worksheet."), err);

    // Get leaves the variable alone when the member is missing, so true stands as the default.
    bool makeCurrent = true;
    parameters.Get("makeCurrent", makeCurrent);
    bool isCurrent = false;
    if (makeCurrent) {
        // The worksheet already exists at this point and is not removed again. The caller gets an
        // error without a databaseId, and its text says that the worksheet was made.
        if (const GSErrCode err = HostDatabaseMakeCurrent(&worksheet); err != NoError)
            return MakeErrorResult(
                GS::UniString("The worksheet was created but could not be entered, so nothing can be drawn into it yet."), err);
        isCurrent = true;
    }

    GS::ObjectState answer = MakeSuccessResult();
    // The host filled in databaseUnId during creation; the request never supplies it.
    answer.Add("databaseId", GS::ObjectState("guid", APIGuidToString(worksheet.databaseUnId)));
    answer.Add("isCurrent", isCurrent);
    return answer;
}

}  // namespace Ombravo

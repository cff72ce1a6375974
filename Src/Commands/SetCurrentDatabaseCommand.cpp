/*
 * Moves the host to another database, optionally opening its window first, and confirms the move
 * by asking the host where it stands. Execute starts from the current database and overlays what
 * the request gives; the 3D window takes a path of its own through BringThe3DWindowToTheFront,
 * while other types go through HostDatabaseMakeCurrent. Both paths read the current database
 * again, because an accepted call alone is not taken as proof, and both answer through
 * MovedAnswer.
 */
#include "Src/Commands/SetCurrentDatabaseCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Databases/DatabaseDescriptions.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Vexal/Framework/DatabaseExecution.hpp"

namespace Ombravo {

namespace {

// Nothing is required at the top level; an empty request asks for the database that is already
// current.
constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"databaseId": {
			"type": "object",
			"description": "The database to move to.",
			"properties": {"guid": {"type": "string"}},
			"required": ["guid"]
		},
		"windowType": {
			"type": "string",
			"description": "FloorPlan, Section, Detail, 3D, Layout, Elevation, Worksheet or DocumentFrom3D, in that letter case. Needed alongside databaseId: a database is named by its type and its guid together."
		},
		"floorIndex": {"type": "integer", "description": "For the floor plan, the story to stand on."},
		"open": {"type": "boolean", "description": "Open the database's window first, as a double-click in the Project Map does, then move to it. A worksheet made through the programming interface needs this until it has been opened once. Default false."}
	},
	"additionalProperties": false
})";

// "name" and "referenceId" of the answer are not listed and pass unchecked.
constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"databaseId": {
			"type": "object",
			"description": "The database the host stands in afterwards.",
			"properties": {"guid": {"type": "string"}}
		},
		"windowType": {"type": "string", "description": "Its window type."},
		"success": {"type": "boolean", "description": "Whether the host stands in the database asked for."},
		"opened": {"type": "boolean", "description": "Whether a window was opened on the way."},
		"error": {"type": "object", "description": "Why the host did not move, or where it stayed."}
	}
})";

GS::ObjectState MovedAnswer(const API_DatabaseInfo& database, bool opened)
{
    // The description comes from the database passed in, which both callers have read back from
    // the host.
    GS::ObjectState answer = DescribeDatabase(database);
    answer.Add("success", true);
    answer.Add("opened", opened);
    return answer;
}

// The 3D window is brought to the front, whatever else the request named.
GS::ObjectState BringThe3DWindowToTheFront()
{
    API_WindowInfo window;
    ZeroFill(window);
    // The type alone names the 3D window; the rest stays zero.
    window.typeID = APIWind_3DModelID;
    if (const GSErrCode err = HostCurrentWindowSet(&window); err != NoError)
        return MakeErrorResult(GS::UniString("Archicad refused to bring the 3D window to the front."), err);
    HostViewRebuild(true);
    API_DatabaseInfo current;
    ZeroFill(current);
    const GSErrCode err = HostCurrentDatabaseGet(&current);
    // Only the type is compared, as this path takes no identifier from the request.
    if (err == NoError && current.typeID == APIWind_3DModelID)
        return MovedAnswer(current, true);
    // A failed read gives its own code; a read that shows another database gives the general one.
    return MakeErrorResult(GS::UniString("Archicad accepted the move to the 3D window and stayed where it was."),
                           err != NoError ? err : APIERR_GENERAL);
}

}  // namespace

GS::String SetCurrentDatabaseCommand::GetCommandName() const
{
    return GS::String("SetCurrentDatabase");
}

GS::Optional<GS::UniString> SetCurrentDatabaseCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetCurrentDatabaseCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState SetCurrentDatabaseCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // What the request leaves out stays as the current database has it.
    API_DatabaseInfo target;
    ZeroFill(target);
    if (const GSErrCode err = HostCurrentDatabaseGet(&target); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the current database before changing it."), err);

    GS::ObjectState databaseId;
    if (parameters.Get("databaseId", databaseId)) {
        GS::UniString guidText;
        if (!databaseId.Get("guid", guidText))
            return MakeErrorResult(GS::UniString("databaseId needs a guid."), APIERR_BADPARS);
        target.databaseUnId = APIGuidFromString(guidText);
    }
    GS::UniString windowTypeName;
    if (parameters.Get("windowType", windowTypeName)) {
        // An unknown name ends the command before anything has moved.
        const auto type = WindowTypeFromString(windowTypeName);
        if (!type)
            return MakeErrorResult(GS::UniString("Unknown windowType ") + windowTypeName + ".", APIERR_BADPARS);
        target.typeID = *type;
    }
    Int32 floorIndex = 0;
    // With only floorIndex 2 given, the type and identifier stay those of the current database and
    // just the index becomes 2.
    if (parameters.Get("floorIndex", floorIndex))
        target.index = floorIndex;

    // Tests the merged type, so a request without windowType lands here too when the 3D window is
    // current. "open" is not consulted on this path, and its success answer reports opened as
    // true.
    if (target.typeID == APIWind_3DModelID)
        return BringThe3DWindowToTheFront();

    bool open = false;
    parameters.Get("open", open);
    bool opened = false;
    if (open) {
        // Built from the merged target, so the window opened and the database moved to are the
        // same one.
        const API_WindowInfo window = GetWindowInfoFromDatabaseInfo(target);
        if (const GSErrCode err = HostCurrentWindowSet(&window); err != NoError)
            return MakeErrorResult(GS::UniString("Archicad refused to open that database's window."), err);
        // Remembered so that a refusal below can say the window did open, and so the answer
        // reports it.
        opened = true;
    }
    if (const GSErrCode err = HostDatabaseMakeCurrent(&target); err != NoError)
        return MakeErrorResult(GS::UniString(opened ? "Archicad opened the window and still refused to move to that database."
                                                    : "Archicad refused to move to that database."),
                               err);
    API_DatabaseInfo current;
    ZeroFill(current);
    if (const GSErrCode err = HostCurrentDatabaseGet(&current); err != NoError)
        return MakeErrorResult(GS::UniString("Moved, but could not confirm where to."), err);
    // Compares identifiers alone; the type and the story index are not checked. An unchanged
    // identifier passes, so a request for just another story succeeds once the host accepts it.
    if (current.databaseUnId != target.databaseUnId)
        return MakeErrorResult(GS::UniString("Archicad accepted the move and stayed where it was."), APIERR_GENERAL);
    return MovedAnswer(current, opened);
}

}  // namespace Ombravo

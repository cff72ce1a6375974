/*
 * Answers which database the host is in at the moment, changing nothing. Execute reads the host's
 * record, has the shared description code turn it into the answer, and adds the success flag. It
 * takes no parameters into account.
 */
#include "Src/Commands/GetCurrentDatabaseCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Databases/DatabaseDescriptions.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"databaseId": {
			"type": "object",
			"description": "The current database.",
			"properties": {"guid": {"type": "string"}}
		},
		"windowType": {"type": "string", "description": "FloorPlan, Section, Detail, 3D, Layout, Elevation, Worksheet, DocumentFrom3D or Other."},
		"name": {"type": "string", "description": "The database's name."},
		"referenceId": {"type": "string", "description": "The database's reference id."},
		"success": {"type": "boolean", "description": "Whether the current database was read."},
		"error": {"type": "object", "description": "Why the current database could not be read."}
	}
})";

}  // namespace

GS::String GetCurrentDatabaseCommand::GetCommandName() const
{
    return GS::String("GetCurrentDatabase");
}

GS::Optional<GS::UniString> GetCurrentDatabaseCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetCurrentDatabaseCommand::Execute(const GS::ObjectState& /*parameters*/, GS::ProcessControl& /*processControl*/) const
{
    API_DatabaseInfo current;
    // Cleared first so that no field holds leftover stack data when the host fills the record.
    ZeroFill(current);
    if (const GSErrCode err = HostCurrentDatabaseGet(&current); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to read the current database."), err);
    // The description becomes the answer itself, so success is added to it here rather than
    // starting from a ready-made success result.
    GS::ObjectState answer = DescribeDatabase(current);
    answer.Add("success", true);
    return answer;
}

}  // namespace Ombravo

/*
 * Writes the project to an IFC file through an export translator picked by name. Execute checks
 * the two parameters, asks the host for its translators and matches the name without regard to
 * letter case. It then refuses paths that do not name a file and hands the host's save call a copy
 * of the translator's identifier. Each failure returns at once as an error result, so nothing is
 * saved unless all the earlier steps passed.
 */
#include "Src/Commands/ExportIfcCommand.hpp"

#include "Src/Commands/IfcTranslators.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "IO/Location.hpp"
#include "IO/WholeFile.hpp"

#include <algorithm>
#include <iterator>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"path": {"type": "string", "description": "The .ifc file to write. Overwritten if it is there; its folder must exist."},
		"translator": {"type": "string", "description": "The export translator, by name; letter case does not count."}
	},
	"additionalProperties": false,
	"required": ["path", "translator"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the IFC file was written."},
		"translator": {"type": "string", "description": "The translator used, spelt as Archicad has it."},
		"error": {"type": "object", "description": "Why the IFC file was not written."}
	}
})";

}  // namespace

GS::String ExportIfcCommand::GetCommandName() const
{
    return GS::String("ExportIfc");
}

GS::Optional<GS::UniString> ExportIfcCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> ExportIfcCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState ExportIfcCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString path;
    if (!parameters.Get("path", path) || path.IsEmpty())
        return MakeErrorResult(GS::UniString("An IFC export needs the file to write."), APIERR_BADPARS);
    GS::UniString requested;
    if (!parameters.Get("translator", requested) || requested.IsEmpty())
        return MakeErrorResult(GS::UniString("An IFC export needs a translator's name."), APIERR_BADPARS);

    GS::Array<API_IFCTranslatorIdentifier> translators;
    if (const GSErrCode err = HostIfcExportTranslatorsGet(&translators); err != NoError)
        return MakeErrorResult(GS::UniString("Failed to list the IFC export translators."), err);

    // The last translator of that name wins, as the list shows them.
    GS::UniString names;
    // Points into translators, so that array must not be changed or go out of scope while chosen
    // is in use.
    const API_IFCTranslatorIdentifier* chosen = nullptr;
    for (const API_IFCTranslatorIdentifier& translator : translators) {
        const GS::UniString name = TranslatorName(translator);
        if (!names.IsEmpty())
            names += ", ";
        names += name;
        // No break here: the loop has to run through so that names is complete for the message
        // below. A request for "my export" matches a translator called "My Export".
        if (SameNameIgnoringCase(name, requested))
            chosen = &translator;
    }
    if (chosen == nullptr)
        return MakeErrorResult(GS::UniString("No IFC export translator named '") + requested + "' in this project. It has: " + names,
                               APIERR_BADPARS);
    // The host's spelling, not the caller's, is what the answer and the later messages carry.
    const GS::UniString chosenName = TranslatorName(*chosen);

    // A zero character would end the file's name early, and a trailing separator would be dropped
    // from the location: either way the host would write some other file.
    if (!IO::NamesAFileToWrite(path))
        return MakeErrorResult(GS::UniString("Archicad would not export the IFC with '") + chosenName + "'.", APIERR_BADPARS);
    const IO::Location location(path);
    // The save parameters hold only the address of location, so location has to outlive the save
    // call.
    API_FileSavePars file;
    ZeroFill(file);
    file.fileTypeID = APIFType_IfcFile;
    file.file = &location;

    API_SavePars_Ifc ifc;
    ZeroFill(ifc);
    ifc.fileFormat = 0;
    ifc.elementsToExport = 1;
    std::copy(std::begin(chosen->name), std::end(chosen->name), ifc.translator.name);
    // The inner reference is a handle, so copying the struct's value would share it with the list.
    // The save gets a duplicate of its own.
    GSErrCode err = BMHandleToHandle(chosen->innerReference, &ifc.translator.innerReference);
    // Set up before the save so that the duplicate is released on both the failing and the
    // successful return.
    ScopeExitAction releaseCopy([&ifc]() { BMKillHandle(&ifc.translator.innerReference); });
    // Skipped when the duplicate could not be made; both failures then share the error return
    // below, each with its own code.
    if (err == NoError)
        err = HostProjectSaveAs(&file, &ifc, 0);
    if (err != NoError)
        return MakeErrorResult(GS::UniString("Archicad would not export the IFC with '") + chosenName + "'.", err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("translator", chosenName);
    return answer;
}

}  // namespace Ombravo

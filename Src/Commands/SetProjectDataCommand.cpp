/*
 * Stores a text in the project as an add-on object whose name is derived from the caller's name.
 * Execute copies the text into a memory handle, looks for an object already under that name, and
 * then runs SetProjectDataBody in an undo step to replace or create it. The lookup comes before
 * the undo step, because its outcome chooses the branch and is also reported as "created".
 */
#include "Src/Commands/SetProjectDataCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Commands/ProjectData.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>
#include <new>
#include <string>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"name": {"type": "string", "description": "What the text is kept under. Taken exactly: case and spaces count."},
		"content": {"type": "string", "description": "The text, as a rule JSON. It is kept up to its first U+0000 character."}
	},
	"additionalProperties": false,
	"required": ["name", "content"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the text was kept."},
		"created": {"type": "boolean", "description": "True when nothing was kept under the name before; false when the earlier text was replaced."},
		"error": {"type": "object", "description": "Why the text could not be kept."}
	}
})";

constexpr const char* kUndoTitle = "Keep Ombravo's data in the project";

// Replaces an existing object's content (after reserving it, for teamwork projects) or makes a
// new object.
GSErrCode SetProjectDataBody(bool exists, const API_Guid& guid, const GS::UniString& objectName, GSConstHandle content)
{
    if (exists) {
        const GS::Array<API_Guid> reserve{guid};
        HostAddOnObjectReserve(&reserve, nullptr);  // a refused reservation shows in the modify below
        return HostAddOnObjectModify(&guid, nullptr, content);
    }
    // The new object's guid is dropped after the call, since later requests find the object by its
    // name.
    API_Guid created = APINULLGuid;
    return HostAddOnObjectCreate(&objectName, content, &created);
}

}  // namespace

GS::String SetProjectDataCommand::GetCommandName() const
{
    return GS::String("SetProjectData");
}

GS::Optional<GS::UniString> SetProjectDataCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> SetProjectDataCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState SetProjectDataCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    if (!parameters.Get("name", name) || name.IsEmpty())
        return MakeErrorResult(GS::UniString("Project data needs a name."), APIERR_BADPARS);
    GS::UniString content;
    parameters.Get("content", content);
    // The lookup and the creation must use this same derived name, or a later call would not find
    // the object and would make a second one.
    const GS::UniString objectName = MakeProjectDataObjectName(name);

    GSHandle handle = nullptr;
    try {
        const std::string bytes = content.ToCStr(CC_UTF8);
        // Counts UTF-8 bytes, not characters, and leaves out the terminator: "é" gives 2. The
        // stored content therefore has no closing zero, and a reader has to go by the handle's
        // size.
        const std::size_t length = std::strlen(bytes.c_str());  // up to the first zero byte
        handle = BMAllocateHandle(static_cast<GSSize>(length), 0, 0);
        // Empty content is legal: the handle then has size 0 and there is nothing to copy.
        if (handle != nullptr && length > 0)
            std::memcpy(*handle, bytes.data(), length);
    } catch (const std::bad_alloc&) {
        // Running out of memory while making the string ends in the same error as a failed handle
        // allocation.
        handle = nullptr;
    }
    if (handle == nullptr)
        return MakeErrorResult(GS::UniString("Out of memory for the project data."), APIERR_MEMFULL);
    // Set up only once the handle exists; it frees the handle on both the failing and the
    // successful return, after the undo step has used it.
    ScopeExitAction releaseHandle([&handle]() { BMKillHandle(&handle); });

    API_Guid guid = APINULLGuid;
    const bool exists = HostAddOnObjectFind(&objectName, &guid) == NoError && guid != APINULLGuid;

    const GS::UniString title(kUndoTitle);
    // Captures the locals by reference, so the body must not be run after Execute returns.
    const API_UndoableCommandBody body = [&]() { return SetProjectDataBody(exists, guid, objectName, handle); };
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return MakeErrorResult(GS::UniString("Archicad would not keep '") + name + "' in the project.", err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("created", !exists);
    return answer;
}

}  // namespace Ombravo

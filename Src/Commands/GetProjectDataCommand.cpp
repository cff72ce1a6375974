/*
 * Looks up a text kept in the project under a name. Execute turns the name into an object name
 * with MakeProjectDataObjectName, finds the add-on object's guid, fetches its content as a memory
 * handle and decodes the bytes as UTF-8. When no object is found, the answer is a success with
 * found set to false; errors are kept for a missing name, content the host does not return, and
 * lack of memory.
 */
#include "Src/Commands/GetProjectDataCommand.hpp"

#include "HostOperations.hpp"
#include "Src/Commands/ProjectData.hpp"
#include "Src/OwnCommand/OwnResults.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <cstring>
#include <new>
#include <vector>

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"name": {"type": "string", "description": "What the text was kept under, exactly as it was given."}
	},
	"additionalProperties": false,
	"required": ["name"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether the project could be asked."},
		"found": {"type": "boolean", "description": "Whether a text is kept under the name."},
		"content": {"type": "string", "description": "The text kept, when found."},
		"error": {"type": "object", "description": "Why the text could not be read."}
	}
})";

}  // namespace

GS::String GetProjectDataCommand::GetCommandName() const
{
    return GS::String("GetProjectData");
}

GS::Optional<GS::UniString> GetProjectDataCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> GetProjectDataCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState GetProjectDataCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::UniString name;
    if (!parameters.Get("name", name) || name.IsEmpty())
        return MakeErrorResult(GS::UniString("Project data needs a name."), APIERR_BADPARS);
    const GS::UniString objectName = MakeProjectDataObjectName(name);

    API_Guid guid = APINULLGuid;
    if (HostAddOnObjectFind(&objectName, &guid) != NoError || guid == APINULLGuid) {
        GS::ObjectState answer = MakeSuccessResult();
        answer.Add("found", false);
        return answer;
    }

    GS::UniString storedName;
    GSHandle content = nullptr;
    const GSErrCode err = HostAddOnObjectGet(&guid, &storedName, &content);
    // Covers the error return below and a bad_alloc thrown before the explicit release.
    ScopeExitAction releaseContent([&content]() { BMKillHandle(&content); });
    // A call that succeeds but leaves no handle has no error code of its own, so APIERR_GENERAL is
    // reported for it.
    if (err != NoError || content == nullptr)
        return MakeErrorResult(GS::UniString("Archicad would not hand over '") + name + "'.", err != NoError ? err : APIERR_GENERAL);

    GS::UniString text;
    try {
        const auto size = static_cast<std::size_t>(BMGetHandleSize(content));
        // The stored block need not end in a zero, so one is added: 5 bytes of content take a
        // 6-byte buffer. Empty content gives a single zero byte, hence an empty text with found
        // true.
        std::vector<char> bytes(size + 1, '\0');
        if (size > 0)
            std::memcpy(bytes.data(), *content, size);
        // Frees the block before the text is allocated; BMKillHandle also clears content, so the
        // guard's later call finds nothing to free.
        BMKillHandle(&content);
        text = GS::UniString(bytes.data(), CC_UTF8);  // up to the first zero byte
    } catch (const std::bad_alloc&) {
        return MakeErrorResult(GS::UniString("Archicad would not hand over '") + name + "'.", APIERR_MEMFULL);
    }

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("found", true);
    answer.Add("content", text);
    return answer;
}

}  // namespace Ombravo

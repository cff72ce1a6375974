/*
 * Changes the hidden, locked and wireframe flags of named layers inside one undoable host command.
 * Execute checks that there are items, then passes ModifyLayersBody to the host as a lambda; the
 * body finds, reads, alters and writes one layer at a time. The body can only return a code, so
 * the message and the count travel through variables of Execute that the lambda captures by
 * reference.
 */
#include "Src/Commands/ModifyLayersCommand.hpp"

#include "HostOperations.hpp"
#include "Src/OwnCommand/OwnReaders.hpp"
#include "Src/OwnCommand/OwnResults.hpp"

namespace Ombravo {

namespace {

constexpr const char* kInputSchema = R"({
	"type": "object",
	"properties": {
		"layers": {
			"type": "array",
			"description": "The layers to change, in order; the first that fails stops the rest.",
			"minItems": 1,
			"items": {
				"type": "object",
				"properties": {
					"name": {"type": "string", "description": "The layer's name."},
					"isHidden": {"type": "boolean", "description": "Hide the layer, or show it."},
					"isLocked": {"type": "boolean", "description": "Lock the layer, or unlock it."},
					"isWireframe": {"type": "boolean", "description": "Draw the layer's elements in wireframe in 3D, or not."}
				},
				"required": ["name"]
			}
		}
	},
	"additionalProperties": false,
	"required": ["layers"]
})";

constexpr const char* kResponseSchema = R"({
	"type": "object",
	"properties": {
		"success": {"type": "boolean", "description": "Whether every layer was changed."},
		"changed": {"type": "integer", "description": "Layers changed."},
		"error": {"type": "object", "description": "Why a layer could not be changed."}
	}
})";

// Why the step failed: the failing item's message and code.
struct LayerFailure {
    // Stays empty unless the body itself failed, which is how Execute tells its failures from the
    // host's.
    GS::UniString message;
    GSErrCode code = NoError;
};

// Returns the code it stores, so a caller can record the failure and leave in one statement.
GSErrCode Fail(LayerFailure& failure, const GS::UniString& message, GSErrCode code)
{
    failure.message = message;
    failure.code = code;
    return code;
}

// Goes through the items in order and stops at the first that fails, answering its code.
GSErrCode ModifyLayersBody(const GS::Array<GS::ObjectState>& layers, Int32& changed, LayerFailure& failure)
{
    for (const GS::ObjectState& item : layers) {
        GS::UniString name;
        if (!item.Get("name", name) || name.IsEmpty())
            return Fail(failure, GS::UniString("Every layer needs a name."), APIERR_BADPARS);

        // The search is given only the type and the name; the index it fills in leads to the full
        // record below.
        API_Attr_Head header;
        ZeroFill(header);
        header.typeID = API_LayerID;
        GS::UniString nameKeeper;
        SetAttributeHeaderName(name, header, nameKeeper);
        if (const GSErrCode err = HostAttributeSearch(&header); err != NoError)
            return Fail(failure, GS::UniString("No layer named '") + name + "' in this project.", err);

        // The whole attribute is read before it is changed, so the write carries the layer's
        // present values for what the item does not mention.
        API_Attribute layer;
        ZeroFill(layer);
        layer.header.typeID = API_LayerID;
        layer.header.index = header.index;
        if (const GSErrCode err = HostAttributeGet(&layer); err != NoError)
            return Fail(failure, GS::UniString("Found '") + name + "' but could not read it.", err);

        const std::pair<const char*, Int32> switches[] = {{"isHidden", APILay_Hidden}, {"isLocked", APILay_Locked}, {"isWireframe", APILay_ForceToWire}};
        for (const auto& [member, bit] : switches) {
            bool on = false;
            // A member left out keeps its bit. As an illustration, with flags 5 and a bit of 4,
            // false gives 5 & ~4 = 1, while true leaves 5; the other bits are untouched.
            if (item.Get(member, on))
                layer.header.flags = on ? (layer.header.flags | bit) : (layer.header.flags & ~bit);
        }
        if (const GSErrCode err = HostAttributeModify(&layer, nullptr); err != NoError)
            return Fail(failure, GS::UniString("Archicad refused to change layer '") + name + "'.", err);
        // Counted only after the host took the change, so a failing item is not included.
        ++changed;
    }
    return NoError;
}

}  // namespace

GS::String ModifyLayersCommand::GetCommandName() const
{
    return GS::String("ModifyLayers");
}

GS::Optional<GS::UniString> ModifyLayersCommand::GetInputSchema() const
{
    return GS::UniString(kInputSchema);
}

GS::Optional<GS::UniString> ModifyLayersCommand::GetCheckedResponseSchema() const
{
    return GS::UniString(kResponseSchema);
}

GS::ObjectState ModifyLayersCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> layers;
    if (!parameters.Get("layers", layers) || layers.IsEmpty())
        return MakeErrorResult(GS::UniString("Nothing to change: 'layers' is empty."), APIERR_BADPARS);

    Int32 changed = 0;
    LayerFailure failure;
    const GS::UniString title("Change layer visibility");
    const API_UndoableCommandBody body = [&layers, &changed, &failure]() { return ModifyLayersBody(layers, changed, failure); };
    // The item's own message and code win; the general message and the host's code serve when the
    // command fails without the body having recorded anything.
    if (const GSErrCode err = HostUndoableCommandRun(&title, &body); err != NoError)
        return MakeErrorResult(failure.message.IsEmpty() ? GS::UniString("Failed to change the layers.") : failure.message,
                               failure.code != NoError ? failure.code : err);

    GS::ObjectState answer = MakeSuccessResult();
    answer.Add("changed", changed);
    return answer;
}

}  // namespace Ombravo

// Selection, deletion, locking and highlighting of the group "Element Commands": commands that act
// on a list of existing elements as a whole.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/UndoSteps.hpp"

#include <functional>

namespace {

// The results of adding or removing each item, one host call per element.
GS::Array<GS::ObjectState> ChangeSelection(const GS::Array<GS::ObjectState>& items, bool add, const char* failure)
{
    // The error object is built once, before the loop over the items, and stands as the answer for
    // an item without "elementId"; the callback therefore deals only with elements that have an
    // identifier.
    return AnswerEachIdentifiedItem(items, "elementId", CreateFailedExecutionResult(APIERR_BADPARS, "elementId is missing"),
                                    [add, failure](const API_Guid& guid, const GS::ObjectState&) {
                                        // The host takes a list by pointer, so the single
                                        // identifier is wrapped in a list of its own. Asking once
                                        // per element gives each its own code: a refusal of one
                                        // neither hides nor undoes the outcome of the others.
                                        const GS::Array<API_Neig> references = ElementReferenceList(guid);
                                        const GSErrCode err = HostSelectionChange(&references, add);
                                        return err == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(err, failure);
                                    });
}

// The shape of deletion and locking: the whole list, an item without "elementId" as the null
// identifier, handed to the host in one call inside one undo step; one result for all, with the
// host's code when it refuses the step itself.
GS::ObjectState ExecuteOnWholeList(const GS::ObjectState& parameters, const char* title,
                                   const std::function<GSErrCode(const GS::Array<API_Guid>&)>& operation, const char* failure)
{
    // The items are read before the undo step opens. The callback below captures them and the
    // operation by reference, so it must finish before this function returns.
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    const GSErrCode result = RunOneResultUndoStep(GS::UniString(title), [&] {
        // The list of identifiers lives until the operation returns, which matters because the
        // operations of this file hand its address to the host.
        const GS::Array<API_Guid> elements = GetGuidsFromObjectStates(items, GetElementGuidFromObjectState);
        return operation(elements);
    });
    // One code covers the whole list, so the caller learns that the deletion or locking failed but
    // not which element caused it.
    return result == NoError ? CreateSuccessfulExecutionResult() : CreateFailedExecutionResult(result, failure);
}

// A colour [r, g, b, a] of 0-255 values as fractions, not clamped; a component the list does
// not give reads as 0.
API_RGBAColor ColorFromComponents(const GS::Array<Int32>& components)
{
    // Starting from zeros is what makes a short list valid: [255, 0] becomes {1.0, 0, 0, 0}, and
    // [255, 0, 0] likewise ends with an alpha of 0.
    double fractions[4] = {0, 0, 0, 0};
    // Both bounds are needed: the 4 protects the local array from a longer list, whose extra
    // values are ignored, and the size protects the list from being read past its end. The divisor
    // is a floating-point number, so 51 gives 0.2 where an integer division would give 0.
    for (UIndex i = 0; i < 4 && i < components.GetSize(); ++i)
        fractions[i] = components[i] / 255.0;
    return API_RGBAColor{fractions[0], fractions[1], fractions[2], fractions[3]};
}

// The colours of "highlightedColors" up to the first item that is not a list of integers.
GS::Array<API_RGBAColor> ReadHighlightedColors(const GS::ObjectState& parameters)
{
    GS::Array<API_RGBAColor> colors;
    const GS::ObjectStateValue* list = parameters.GetValue("highlightedColors");
    // An absent member and one of another type both give an empty list, which Execute then rejects
    // because it has at least one element to colour.
    if (list == nullptr || list->GetType() != GS::ObjectStateValue::Type::Array)
        return colors;
    for (const GS::ObjectStateValue& item : list->GetItems()) {
        // A new list for each item keeps the components of one colour from reaching the next.
        GS::Array<Int32> components;
        // Stopping rather than skipping keeps colour i with element i. For two elements and the
        // colours A, bad, C, skipping would leave A and C, pass the size check and give C to the
        // second element; stopping leaves only A and the sizes differ.
        if (!item.Read(components))
            break;
        colors.Push(ColorFromComponents(components));
    }
    return colors;
}

}  // namespace

ChangeSelectionOfElementsCommand::ChangeSelectionOfElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String ChangeSelectionOfElementsCommand::GetCommandName() const
{
    return "ChangeSelectionOfElements";
}

GS::Optional<GS::UniString> ChangeSelectionOfElementsCommand::GetInputSchema() const
{
    // Neither list is required, so a request may only add, only remove, or do neither.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "addElementsToSelection": {
            "$ref": "#/Elements",
            "description": "The elements to add to the selection."
        },
        "removeElementsFromSelection": {
            "$ref": "#/Elements",
            "description": "The elements to remove from the selection."
        }
    },
    "additionalProperties": false
})");
}

GS::Optional<GS::UniString> ChangeSelectionOfElementsCommand::GetDocumentedResponseSchema() const
{
    // Both members are required because Execute adds both to every response, also when the request
    // gave just one of the lists.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "executionResultsOfAddToSelection": {
            "$ref": "#/ExecutionResults"
        },
        "executionResultsOfRemoveFromSelection": {
            "$ref": "#/ExecutionResults"
        }
    },
    "additionalProperties": false,
    "required": [
        "executionResultsOfAddToSelection",
        "executionResultsOfRemoveFromSelection"
    ]
})");
}

GS::ObjectState ChangeSelectionOfElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Both lists are read before the first change to the selection.
    const GS::Array<GS::ObjectState> additions = GetObjectListFromField(parameters, "addElementsToSelection");
    const GS::Array<GS::ObjectState> removals = GetObjectListFromField(parameters, "removeElementsFromSelection");
    // Every addition comes before every removal.
    const GS::Array<GS::ObjectState> added = ChangeSelection(additions, true, "Failed to add to selection");
    // Because removal runs last, an element given in both lists ends up unselected when both host
    // calls succeed.
    const GS::Array<GS::ObjectState> removed = ChangeSelection(removals, false, "Failed to remove from selection");
    GS::ObjectState response;
    response.Add("executionResultsOfAddToSelection", added);
    response.Add("executionResultsOfRemoveFromSelection", removed);
    return response;
}

DeleteElementsCommand::DeleteElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String DeleteElementsCommand::GetCommandName() const
{
    return "DeleteElements";
}

GS::Optional<GS::UniString> DeleteElementsCommand::GetInputSchema() const
{
    // The member name has to stay "elements", since ExecuteOnWholeList reads the list under that
    // name for deletion, locking and unlocking alike.
    return OneMemberSchema("elements", "Elements", "The elements to delete.");
}

GS::Optional<GS::UniString> DeleteElementsCommand::GetDocumentedResponseSchema() const
{
    // A single result rather than a list of them, because the elements go to the host in one call
    // with one code.
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState DeleteElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The lambda adapts the host function, which takes the list by pointer, to the signature
    // ExecuteOnWholeList expects. The second argument becomes the title of the undo step.
    return ExecuteOnWholeList(
        parameters, "DeleteElementsCommand", [](const GS::Array<API_Guid>& elements) { return HostElementsDelete(&elements); },
        "Failed to delete elements.");
}

LockElementsCommand::LockElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String LockElementsCommand::GetCommandName() const
{
    return "LockElements";
}

GS::Optional<GS::UniString> LockElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements", "The elements to lock.");
}

GS::Optional<GS::UniString> LockElementsCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState LockElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Locking and unlocking go through the same host function and differ in the tool code, the
    // step title and the failure text, so a change to one usually belongs in the other too.
    return ExecuteOnWholeList(
        parameters, "LockElementsCommand",
        [](const GS::Array<API_Guid>& elements) { return HostElementsToolApply(&elements, APITool_Lock, 0); }, "Failed to lock elements.");
}

UnlockElementsCommand::UnlockElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String UnlockElementsCommand::GetCommandName() const
{
    return "UnlockElements";
}

GS::Optional<GS::UniString> UnlockElementsCommand::GetInputSchema() const
{
    return OneMemberSchema("elements", "Elements", "The elements to unlock.");
}

GS::Optional<GS::UniString> UnlockElementsCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState UnlockElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteOnWholeList(
        parameters, "UnlockElementsCommand",
        [](const GS::Array<API_Guid>& elements) { return HostElementsToolApply(&elements, APITool_Unlock, 0); },
        "Failed to unlock elements.");
}

HighlightElementsCommand::HighlightElementsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String HighlightElementsCommand::GetCommandName() const
{
    return "HighlightElements";
}

GS::Optional<GS::UniString> HighlightElementsCommand::GetInputSchema() const
{
    // The schema cannot say that the two lists must be equally long; Execute checks that itself.
    // It requires "highlightedColors" even for an empty "elements" list, where Execute does not
    // read it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "$ref": "#/Elements"
        },
        "highlightedColors": {
            "type": "array",
            "description": "A list of colors to highlight elements.",
            "items": {
                "type": "array",
                "description": "Color of the highlighted element as an [r, g, b, a] array. Each component must be in the 0-255 range.",
                "items": {
                    "type": "integer"
                },
                "minItems": 4,
                "maxItems": 4
            }
        },
        "wireframe3D": {
            "type": "boolean",
            "description": "Optional parameter. Switch non highlighted elements in the 3D window to wireframe."
        },
        "nonHighlightedColor": {
            "type": "array",
            "description": "Optional parameter. Color of the non highlighted elements as an [r, g, b, a] array. Each component must be in the 0-255 range.",
            "items": {
                "type": "integer"
            },
            "minItems": 4,
            "maxItems": 4
        }
    },
    "additionalProperties": false,
    "required": [
        "elements",
        "highlightedColors"
    ]
})");
}

GS::Optional<GS::UniString> HighlightElementsCommand::GetDocumentedResponseSchema() const
{
    return DefinitionSchema("ExecutionResult");
}

GS::ObjectState HighlightElementsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    const GS::Array<GS::ObjectState> items = GetObjectListFromField(parameters, "elements");
    // An empty list is the request to remove the highlighting, not an error. It is answered before
    // the colours are read, so whatever they hold cannot make it fail.
    if (items.IsEmpty()) {
        HostHighlightClear();
        HostWindowRedraw();
        return CreateSuccessfulExecutionResult();
    }
    const GS::Array<API_RGBAColor> colors = ReadHighlightedColors(parameters);
    // This check also guards the loop below, which uses one index for both lists.
    if (colors.GetSize() != items.GetSize())
        return CreateFailedExecutionResult(APIERR_BADPARS, "The size of 'elements' array and 'highlightedColors' array does not match.");

    // An element given twice keeps its first colour.
    GS::HashTable<API_Guid, API_RGBAColor> table;
    // An item without "elementId" is skipped together with its colour, so the others stay paired:
    // if the second of three items lacks it, the table holds the first and third elements with the
    // first and third colours.
    for (UIndex i = 0; i < items.GetSize(); ++i) {
        GS::ObjectState elementId;
        if (items[i].Get("elementId", elementId))
            table.Add(GetGuidFromObjectState(elementId), colors[i]);
    }
    bool wireframe = false;
    // The returned flag tells an absent member from an explicit false: absent goes to the host as
    // a null pointer, false as a pointer to false.
    const bool hasWireframe = parameters.Get("wireframe3D", wireframe);
    GS::Array<Int32> otherComponents;
    const bool hasOtherColor = parameters.Get("nonHighlightedColor", otherComponents);
    // Without "nonHighlightedColor" this is all zeros, but the host then gets a null pointer
    // instead of that colour.
    const API_RGBAColor otherColor = ColorFromComponents(otherComponents);
    // The host answers nothing of its own here.
    HostHighlightSet(&table, hasWireframe ? &wireframe : nullptr, hasOtherColor ? &otherColor : nullptr);
    // The redraw has to follow the change of the highlighting; the other way round the window
    // would be drawn with the former state.
    HostWindowRedraw();
    return CreateSuccessfulExecutionResult();
}

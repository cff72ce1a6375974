// "CreateKeynoteLabels": free text labels in the current database whose text is the autotext
// tokens of a keynote item, one token a line.

#include "Vexal/Commands/KeynoteCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Commands/Keynote/KeynoteBatch.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"

using ACAPI::Keynote::KeynoteManager;

namespace {

const char* const kDefaultContentFields[] = {"Key", "Title", "Description", "Reference"};

// Gives a memo handle without a first entry one of a single zero-filled entry; false when memory
// runs out.
template <typename T>
bool EnsureFirstEntry(T**& handle)
{
    if (MemoHandleEntries(handle) >= 1)
        return true;
    ReleaseMemoHandle(handle);
    handle = AllocateMemoHandle<T>(1);
    return handle != nullptr;
}

GS::ObjectState LabelNotCreated(GSErrCode code)
{
    return CreateErrorResponse(code, "Failed to create the label.");
}

// The names of the fields to show: "contentFields" when it is a list of texts that is not empty,
// else every field.
GS::Array<GS::UniString> ContentFieldNames(const GS::ObjectState& item)
{
    GS::Array<GS::UniString> names;
    if (item.Get("contentFields", names) && !names.IsEmpty())
        return names;
    names.Clear();
    for (const char* name : kDefaultContentFields)
        names.Push(GS::UniString(name));
    return names;
}

// The tokens of the fields, one a line; nothing when a name is no field or the host gives no
// token for it.
GS::Optional<GS::UniString> LabelText(const KeynoteManager& manager, const API_Guid& item, const GS::Array<GS::UniString>& fieldNames)
{
    GS::UniString text;
    for (const GS::UniString& name : fieldNames) {
        const GS::Optional<KeynoteManager::AutoTextTokenSelector> selector = ParseKeynoteContentField(name);
        if (!selector.has_value())
            return std::nullopt;
        const ACAPI::Result<GS::UniString> token = manager.GetAutoTextTokenFor(item, *selector);
        if (token.IsErr())
            return std::nullopt;
        if (!text.IsEmpty())
            text += "\n";
        text += token.Unwrap();
    }
    return text;
}

// Puts the text into the memo in place of the one it holds, and gives its first paragraph and
// that paragraph's first run the text's length in bytes of the default character code. A memo
// without them (the tool's defaults may hold none) gets one paragraph with one run in the
// label's own text style, so that nothing is written past the handles.
GSErrCode PutLabelText(const GS::UniString& text, API_TextType& style, API_ElementMemo& memo)
{
    if (const GSErrCode err = Ombravo::ReplaceMemoText(text, memo); err != NoError)
        return err;
    const Int32 length = static_cast<Int32>(text.ToCStr(CC_Default).size());
    if (!EnsureFirstEntry(memo.paragraphs))
        return APIERR_MEMFULL;
    API_ParagraphType& paragraph = (*memo.paragraphs)[0];
    paragraph.range = length;
    if (MemoHandleEntries(paragraph.run) < 1) {
        if (!EnsureFirstEntry(paragraph.run))
            return APIERR_MEMFULL;
        (*paragraph.run)[0] = Ombravo::RunInRecordStyle(style, paragraph.from, length);
    }
    (*paragraph.run)[0].range = length;
    // The host takes the text's paragraphs from the memo.
    style.paragraphsInMemo = true;
    return NoError;
}

GS::ObjectState CreateLabel(const GS::ObjectState& item, const KeynoteManager& manager)
{
    if (!item.Contains("keynoteItemId") || !item.Contains("position"))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'keynoteItemId' or 'position' parameter.");
    // A member that is no object reads as an empty one: no identifier, the origin.
    GS::ObjectState itemId;
    GS::ObjectState position;
    static_cast<void>(item.Get("keynoteItemId", itemId));
    static_cast<void>(item.Get("position", position));
    const GS::Optional<GS::UniString> text = LabelText(manager, GetGuidFromObjectState(itemId), ContentFieldNames(item));
    if (!text.has_value())
        return CreateErrorResponse(APIERR_BADPARS, "Failed to get autotext tokens for the keynote item.");

    API_Element element;
    API_ElementMemo memo;
    ZeroFill(element);
    ZeroFill(memo);
    const ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    element.header.typeID = API_LabelID;
    element.header.variationID = 0;
    if (const GSErrCode err = HostElementDefaultsGet(&element, &memo); err != NoError)
        return CreateErrorResponse(err, "Failed to get the default label.");

    API_LabelType& label = element.label;
    const API_Coord begin = Get2DCoordinateFromObjectState(position);
    label.labelClass = API_TextLabelClass;
    label.parent = APINULLGuid;
    label.begC = begin;
    label.midC = API_Coord{begin.x + 1.0, begin.y + 0.5};
    label.endC = API_Coord{begin.x + 3.0, begin.y + 0.5};
    if (const GSErrCode err = PutLabelText(*text, label.text, memo); err != NoError)
        return LabelNotCreated(err);
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return LabelNotCreated(err);
    return CreateIdObjectState("elementId", element.header.guid);
}

}  // namespace

CreateKeynoteLabelsCommand::CreateKeynoteLabelsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateKeynoteLabelsCommand::GetCommandName() const
{
    return "CreateKeynoteLabels";
}

GS::Optional<GS::UniString> CreateKeynoteLabelsCommand::GetInputSchema() const
{
    return OneRequiredMemberSchema("labelsData", R"({
            "type": "array",
            "description": "Array of data to create keynote labels.",
            "items": {
                "type": "object",
                "properties": {
                    "keynoteItemId": {
                        "$ref": "#/KeynoteItemId"
                    },
                    "position": {
                        "$ref": "#/Coordinate2D",
                        "description": "The reference point of the label."
                    },
                    "contentFields": {
                        "type": "array",
                        "description": "The keynote fields to include in the label text as autotext. Optional; defaults to all fields.",
                        "items": {
                            "type": "string",
                            "enum": [
                                "Key",
                                "Title",
                                "Description",
                                "Reference"
                            ]
                        },
                        "minItems": 1
                    }
                },
                "additionalProperties": false,
                "required": [
                    "keynoteItemId",
                    "position"
                ]
            }
        })");
}

GS::Optional<GS::UniString> CreateKeynoteLabelsCommand::GetDocumentedResponseSchema() const
{
    return OrErrorSchema(OneMemberSchema("elements", "ElementIdsOrErrors"));
}

GS::ObjectState ExecuteCreateKeynoteLabels(const GS::ObjectState& parameters)
{
    return RunKeynoteBatch(parameters, {"labelsData", "elements", "Create Keynote Labels", false, LabelNotCreated},
                           [](const GS::ObjectState& item, const KeynoteManager& manager, const GS::Optional<ACAPI::Keynote::KeynoteFolder>&) {
                               return CreateLabel(item, manager);
                           });
}

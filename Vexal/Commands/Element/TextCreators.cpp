// Creating texts and labels, of the group "Element Commands": each item's members written into
// the tool's defaults (or its favourite's settings) by the creation framework, a multi-line text
// put into the memo as one paragraph in the element's own style.

#include "Vexal/Commands/ElementCommands.hpp"

#include "GSRoot/MemoryHandles.hpp"
#include "HostOperations.hpp"
#include "Src/SiteDrawing/SiteDrawingReaders.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

namespace {

// The paragraphs a memo holds (from the defaults or a favourite), each with its blocks.
void ReleaseParagraphs(API_ElementMemo& memo)
{
    // A memo without paragraphs has nothing to free.
    if (memo.paragraphs == nullptr)
        return;
    // The inner handles of each paragraph are released before the array that holds them. The other
    // way round, the only pointers to them would be gone and their memory would leak.
    for (Int32 i = 0; i < MemoHandleEntries(memo.paragraphs); ++i) {
        // Taken by reference, so the release works on the handles stored in the memo and not on
        // copies.
        API_ParagraphType& paragraph = (*memo.paragraphs)[i];
        ReleaseMemoHandle(paragraph.tab);
        ReleaseMemoHandle(paragraph.run);
        ReleaseMemoHandle(paragraph.eolPos);
    }
    ReleaseMemoHandle(memo.paragraphs);
}

bool GetCoordinateMember(const GS::ObjectState& item, const char* member, API_Coord& coordinate)
{
    // On false the caller's coordinate is untouched, which lets a label keep its earlier begin
    // point when the member is missing.
    GS::ObjectState given;
    if (!item.Get(member, given))
        return false;
    coordinate = Get2DCoordinateFromObjectState(given);
    return true;
}

// Same fragment as in SurfaceCreators.cpp, kept local by the unnamed namespace. A change of
// wording has to be made in both places to keep the schemas alike.
constexpr const char* kFavoriteName = R"("favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";

}  // namespace

// Replaces the text of a text element or a text label; the record is passed separately because it
// sits in element.text for one and in label.text for the other. If the builder fails, its error
// code is returned and the record's width and flags stay unset, but the old paragraphs are already
// gone, so the caller has to give up the item.
GSErrCode SetTextContent(API_ElementMemo& memo, API_TextType& record, const GS::UniString& text)
{
    // The old paragraphs have to be freed while the memo still points to them, before the builder
    // puts new ones there.
    ReleaseParagraphs(memo);
    // The line ends are the shared text builder's: per line, the position of the line feed that
    // closes it (or the text's length) less the previous one's, less one.
    if (const GSErrCode err = Ombravo::BuildTextMemo(text, record, memo); err != NoError)
        return err;
    // No wrap width: the lines are the text's own; the host takes the paragraphs as they are.
    record.width = 0.0;
    record.nonBreaking = true;
    record.paragraphsInMemo = true;
    return NoError;
}

// Matching is exact, and "Left" as well as any unknown name ends in 0. There is no "keep the
// present value" result, so callers should ask only when a name was really given.
Int32 GetTextJustificationFromName(const GS::UniString& name)
{
    if (name == "Center")
        return 1;
    if (name == "Right")
        return 2;
    if (name == "Full")
        return 3;
    return 0;
}

// ---- texts

CreateTextsCommand::CreateTextsCommand() : CreateElementsCommandBase("CreateTexts", API_TextID, "textsData") {}

// The coordinate is 3D although a text lies flat, because its z value picks the story when
// floorIndex is missing. The four justification names have to match GetTextJustificationFromName.
GS::Optional<GS::UniString> CreateTextsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "textsData": {
            "type": "array",
            "description": "Array of data to create Texts.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Text element.",
                "properties": {
                    )") + kFavoriteName + R"(,
                    "coordinate": {
                        "$ref": "#/Coordinate3D",
                        "description": "The placement position of the text. The z value is used to determine the floor when floorIndex is omitted."
                    },
                    "text": {
                        "type": "string",
                        "description": "The text content. Newlines create multiple lines."
                    },
                    "height": {
                        "type": "number",
                        "description": "The character height in millimeters. Optional; defaults to the Text tool default."
                    },
                    "pen": {
                        "type": "integer",
                        "description": "Optional pen attribute index."
                    },
                    "angle": {
                        "type": "number",
                        "description": "Optional rotation angle in radians."
                    },
                    "justification": {
                        "type": "string",
                        "description": "Optional text justification.",
                        "enum": [
                            "Left",
                            "Center",
                            "Right",
                            "Full"
                        ]
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from the coordinate's z value."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "coordinate",
                    "text"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "textsData"
    ]
})";
}

// Places the text, writes the style members over the existing ones and builds the content last.
// That order matters: the text builder is handed the record, so size, pen and justification must
// already be in it.
std::optional<GS::ObjectState> CreateTextsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                             const StoryMap& stories, const GS::ObjectState& item) const
{
    API_TextType& text = element.text;
    GS::ObjectState coordinate;
    if (!item.Get("coordinate", coordinate))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'coordinate' parameter");
    const API_Coord3D point = Get3DCoordinateFromObjectState(coordinate);
    // A floorIndex that can be read wins over the z value; the stories are searched only without
    // one.
    Int16 floor = 0;
    // A text has no elevation: only the story the z value falls on counts.
    element.header.floorInd = GetInt16FromField(item, "floorIndex", floor) ? floor : FindStoryByElevation(point.z, stories).first;
    text.loc = API_Coord{point.x, point.y};
    GetOptionalDouble(item, "height", text.size);
    GetInt16FromField(item, "pen", text.pen);
    GetOptionalDouble(item, "angle", text.angle);
    // The conversion runs only for a given name. Called with an empty string it would return 0 and
    // overwrite the justification of the defaults or the favourite.
    GS::UniString justification;
    if (item.Get("justification", justification))
        text.just = GetTextJustificationFromName(justification);
    GS::UniString content;
    if (!item.Get("text", content))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'text' parameter");
    // The builder's own error code is passed on here, while the missing members above answer with
    // APIERR_BADPARS.
    if (const GSErrCode err = SetTextContent(memo, text, content); err != NoError)
        return CreateErrorResponse(err, "Failed to create new Text");
    return std::nullopt;
}

// ---- labels

CreateLabelsCommand::CreateLabelsCommand() : CreateElementsCommandBase("CreateLabels", API_LabelID, "labelsData") {}

// No member is marked as required, since what a label needs depends on the others: a begin point
// or a parent, and a text only for a text label. The fill method enforces these rules.
GS::Optional<GS::UniString> CreateLabelsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "labelsData": {
            "type": "array",
            "description": "Array of data to create Labels.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Label.",
                "properties": {
                    )") + kFavoriteName + R"(,
                    "parentElementId": {
                        "$ref": "#/ElementId",
                        "description": "The parent element if the label is an associative label."
                    },
                    "text": {
                        "type": "string",
                        "description": "The text content if the label is a text label."
                    },
                    "begCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The begin coordinate of leader line. Optional parameter, but either begCoordinate or parentElementId must be provided."
                    },
                    "midCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The mid coordinate of leader line. Optional parameter."
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The end coordinate of leader line. Optional parameter."
                    },
                    "floorInd": {
                        "type": "number",
                        "description": "The identifier of the floor. Optional parameter, by default the current floor or the floor of the parent element is used."
                    }
                },
                "additionalProperties": false
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "labelsData"
    ]
})";
}

// Settles parent and story first, then the leader line, then the text. The parent comes first
// because both the story and the fallback begin point are taken from it.
std::optional<GS::ObjectState> CreateLabelsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                              const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_LabelType& label = element.label;
    double floor = 0.0;
    if (item.Get("floorInd", floor))
        element.header.floorInd = static_cast<Int16>(static_cast<Int32>(floor));

    // A null identifier means a label without a parent. The header is declared outside the branch
    // because the bounding box query further down needs it again, and it is cleared so that the
    // lookup goes by the guid alone.
    label.parent = GetGuidFromField(item, "parentElementId");
    API_Elem_Head parent;
    ZeroFill(parent);
    if (label.parent != APINULLGuid) {
        parent.guid = label.parent;
        if (HostElementHeaderGet(&parent) != NoError)
            return CreateErrorResponse(APIERR_BADPARS, "Invalid parent element GUID");
        label.parentType = parent.typeID;
        // This overrides a given floorInd: with floorInd 2 and a parent on story 0 the label goes
        // to story 0.
        element.header.floorInd = parent.floorInd;  // an associative label stands on its element's story
    }

    // Without a begin point the label starts at the middle of its parent's bounding box in plan: x
    // from 2 to 6 and y from 1 to 3 give (4, 2). If the box cannot be had, begC keeps the value it
    // came with.
    if (!GetCoordinateMember(item, "begCoordinate", label.begC)) {
        if (label.parent == APINULLGuid)
            return CreateErrorResponse(APIERR_BADPARS, "Missing 'begCoordinate' parameter");
        API_Box3D box{};
        if (HostElement3DBoundingBoxGet(&parent, &box) == NoError)
            label.begC = API_Coord{(box.xMin + box.xMax) / 2.0, (box.yMin + box.yMax) / 2.0};
    }

    // Both points are needed to fix the leader by hand. They are read into local variables, so a
    // midCoordinate without an endCoordinate is dropped, the label's own points stay as they were
    // and the leader is placed automatically.
    API_Coord middle{};
    API_Coord end{};
    if (GetCoordinateMember(item, "midCoordinate", middle) && GetCoordinateMember(item, "endCoordinate", end)) {
        label.midC = middle;
        label.endC = end;
        label.autoLeaderPosition = false;
    } else {
        label.autoLeaderPosition = true;
    }

    // The class is not a member of the item; it comes with the defaults or the favourite. For any
    // class other than a text label a given text is ignored.
    if (label.labelClass != API_TextLabelClass)
        return std::nullopt;  // a symbol label draws its library part, not a text
    GS::UniString content;
    if (!item.Get("text", content))
        return CreateErrorResponse(APIERR_BADPARS, "Missing 'text' parameter for text label");
    if (const GSErrCode err = SetTextContent(memo, label.text, content); err != NoError)
        return CreateErrorResponse(err, "Failed to create new Label");
    return std::nullopt;
}

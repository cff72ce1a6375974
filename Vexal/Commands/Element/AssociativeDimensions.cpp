// Associative linear dimensions: chains through witness points the client names element by
// element, through the points of a preset on a section element, or across a wall's two faces,
// each request in one undo step and notification batch; and the witness data of existing
// dimensions.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/ElementNotifications/ElementNotificationService.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/DimensionWitnesses.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/SectionDimensionPresets.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

#include <algorithm>

namespace {

// The whole memo but two parts the dimension data does not need.
constexpr UInt64 kDimensionMemoMask = 0x3FFFFFFFBFFFFFFFull;

// CreateAndReadBack gives this text when the create call reports success but the new element
// cannot be loaded afterwards. A create call that fails outright carries the caller's own message
// instead.
constexpr const char* kNotCreatedMessage =
    "The dimension was not created (is a section or elevation window active? Activate a floor plan window and retry).";

// Exact comparison with no tolerance: (0, 0) is refused, while a very short vector such as (1e-9,
// 0) counts as a direction. The create functions test this before any dimension is made.
bool IsZero(const API_Coord& direction)
{
    return direction.x == 0.0 && direction.y == 0.0;
}

// A zeroed dimension record (and memo) filled with the Dimension tool's defaults.
GSErrCode GetDimensionDefaults(API_Element& element, API_ElementMemo& memo)
{
    // The callers arm their memo disposal before calling this function, so both records are zeroed
    // before the first step that can fail. Even if the host refuses the defaults, the disposal
    // then meets null handles and not uninitialised pointers.
    ZeroFill(element);
    ZeroFill(memo);
    // Set after the zeroing, which would erase it, and before the defaults call, which reads the
    // type to know whose tool settings to return.
    element.header.typeID = API_DimensionID;
    return HostElementDefaultsGet(&element, &memo);
}

// The dimension line of a new dimension, after the tool settings it does not take over.
void PlaceDimensionLine(API_DimensionType& dimension, const API_Coord& referencePoint, const API_Coord& direction)
{
    // The reset runs first, so that nothing it clears can undo the line's point and direction
    // assigned below.
    ClearInheritedDimensionSettings(dimension);
    dimension.refC = referencePoint;
    dimension.direction = direction;
}

// Creates the dimension and reads it back: the host may answer success and keep nothing (when
// a section or elevation window is in front), which the caller learns here.
GS::ObjectState CreateAndReadBack(API_Element& element, const API_ElementMemo& memo, const char* failureMessage)
{
    // On success the host writes the new element's guid into element.header, and the read-back
    // below relies on it. On failure the host's own error code goes to the client with the
    // caller's message.
    if (const GSErrCode err = HostElementCreate(&element, &memo); err != NoError)
        return CreateErrorResponse(err, failureMessage);
    // A separate zeroed record is used, so that what is checked and announced comes from the
    // host's database and not from the values just sent to it.
    API_Element created;
    ZeroFill(created);
    created.header.guid = element.header.guid;
    // The create call gave no error of its own in this case, so a general error code stands in,
    // with the message that tells the user which window to activate.
    if (HostElementGet(&created, 0) != NoError)
        return CreateErrorResponse(APIERR_GENERAL, kNotCreatedMessage);
    // Sent only after the read-back has succeeded, so that no notification names an element that
    // does not exist. It uses the header as the host stored it.
    NotificationNewElement(created.header);
    return CreateIdObjectState("elementId", created.header.guid);
}

// Makes one dimension from one item of "dimensionsData". Every field but the story is read and
// checked before the host is asked for anything, so a malformed item fails without a memo having
// been filled. The story map is ignored because the command runs its batch with
// BatchStories::None.
GS::ObjectState CreateAssociativeDimension(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    GS::Array<GS::ObjectState> witnessObjects;
    // The framework's readers used here return an error text, and an empty text means success. The
    // text is handed to the client unchanged.
    if (const GS::UniString error = ReadRequiredArrayField(item, "witnessPoints", witnessObjects); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);
    API_Coord direction;
    API_Coord referencePoint;
    // The reader treats a coordinate as optional and reports its absence by returning false. Both
    // fields are required here, so either absence ends the item, with one message for the two.
    if (!GetOptionalCoordinate2D(item, "direction", direction) || !GetOptionalCoordinate2D(item, "referencePoint", referencePoint))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'direction' or 'referencePoint' field.");
    if (IsZero(direction))
        return CreateErrorResponse(APIERR_BADPARS, "Dimension direction must be non-zero.");
    std::vector<AssociativeDimensionPoint> points;
    GS::Array<API_Guid> witnessElements;
    // One witness that cannot be parsed rejects the whole dimension: a chain that silently lacked
    // a point would measure something other than what was asked. The order of the request is kept,
    // and an element named twice stays in twice.
    for (const GS::ObjectState& witness : witnessObjects) {
        AssociativeDimensionPoint point;
        if (const GS::UniString error = ParseAssociativeDimensionPoint(witness, point); !error.IsEmpty())
            return CreateErrorResponse(APIERR_BADPARS, error);
        points.push_back(point);
        // Runs in step with points, one guid for each witness, because the choice of a story needs
        // only the elements and not the details of the points.
        witnessElements.Push(point.elementGuid);
    }

    API_Element element;
    API_ElementMemo memo;
    // Declared after the memo, so it is destroyed before it, and the handles are released on each
    // return below, including the one after a successful creation.
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = GetDimensionDefaults(element, memo); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare associative dimension defaults.");
    // The story is the number taken as an integer (kept within 32 bits, so that no number turns
    // into an undefined conversion; the host refuses a story it does not have).
    double floorIndex = 0.0;
    // The conversion drops the fraction: 2.7 gives story 2, -1.5 gives -1, and 1e12 is held at
    // 2147483647. Without the field the optional stays empty, which is different from story 0 and
    // leaves the choice to the witness elements.
    const GS::Optional<Int32> story =
        GetOptionalDouble(item, "floorIndex", floorIndex)
            ? GS::Optional<Int32>(static_cast<Int32>(std::clamp(floorIndex, -2147483648.0, 2147483647.0)))
            : GS::Optional<Int32>();
    // Has to follow the defaults call, which zeroes and refills the whole header and would
    // overwrite a story chosen earlier.
    ChooseDimensionStory(story, witnessElements, element.header);
    PlaceDimensionLine(element.dimension, referencePoint, direction);
    // Fills the record and the memo together, since the creation below takes both. A failure here
    // is reported as lack of memory, because the content of the points was already checked while
    // parsing.
    if (const GS::UniString error = FillDimensionWitnesses(points, element.dimension, memo); !error.IsEmpty())
        return CreateErrorResponse(APIERR_MEMFULL, error);
    return CreateAndReadBack(element, memo, "Failed to create associative dimension.");
}

// Makes one dimension on a section element. The client names a preset and not single witnesses,
// and CollectSectionDimensionPoints turns it into the same kind of point list that
// CreateAssociativeDimension builds, so the rest of the path is shared.
GS::ObjectState CreateSectionDimension(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    // The direction has three sources, each able to replace the one before: this horizontal start
    // value, the direction of the preset, and the "direction" field of the item.
    API_Coord direction{1.0, 0.0};
    std::vector<AssociativeDimensionPoint> points;
    if (const GS::UniString error = CollectSectionDimensionPoints(item, points, direction); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);
    // The result is ignored on purpose: without the field, the direction from the preset stays in
    // force.
    GetOptionalCoordinate2D(item, "direction", direction);
    // Tested only now, when all sources have been applied, so an explicit {0, 0} from the client
    // is refused even if the preset had given a usable direction.
    if (IsZero(direction))
        return CreateErrorResponse(APIERR_BADPARS, "Dimension direction must be non-zero.");

    API_Element element;
    API_ElementMemo memo;
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = GetDimensionDefaults(element, memo); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare section associative dimension defaults.");
    API_Coord referencePoint;
    // By now the memo may hold handles from the defaults, and leaving here is still correct
    // because the guard above releases them. When both go wrong, a failure of the defaults is
    // reported before a missing reference point.
    if (!GetOptionalCoordinate2D(item, "referencePoint", referencePoint))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'referencePoint' field.");
    // The story stays the tool's: a section element is drawn in its section, not on a story.
    PlaceDimensionLine(element.dimension, referencePoint, direction);
    // The points come from the preset but are written by the same function as those the client
    // names one by one, so both kinds of dimension are stored alike.
    if (const GS::UniString error = FillDimensionWitnesses(points, element.dimension, memo); !error.IsEmpty())
        return CreateErrorResponse(APIERR_MEMFULL, error);
    return CreateAndReadBack(element, memo, "Failed to create associative section dimension.");
}

// The inIndex of a wall's reference side face and of its opposite side face, held as lines.
constexpr Int32 kWallReferenceFace = 11;
constexpr Int32 kWallOppositeFace = 21;

// Makes one dimension with exactly two witnesses, the two side faces of a wall. The client gives
// only the wall and the dimension line. The direction is used as given and is not compared with
// the direction of the wall.
GS::ObjectState CreateWallThicknessDimension(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    API_Coord direction;
    API_Coord referencePoint;
    // Only the presence of "wallId" is tested here. An identifier that names no element is caught
    // when the wall is loaded.
    if (!item.Contains("wallId") || !GetOptionalCoordinate2D(item, "direction", direction) ||
        !GetOptionalCoordinate2D(item, "referencePoint", referencePoint))
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'wallId', 'direction', or 'referencePoint' field.");
    API_Element wall;
    ZeroFill(wall);
    wall.header.guid = GetGuidFromField(item, "wallId");
    // The type is looked at only after a successful load, as the record holds nothing but the guid
    // before. An unknown guid and an element that is not a wall get the same answer.
    if (HostElementGet(&wall, 0) != NoError || wall.header.typeID != API_WallID)
        return CreateErrorResponse(APIERR_NOTFOUND, "Failed to load wall for associative dimension.");
    if (IsZero(direction))
        return CreateErrorResponse(APIERR_BADPARS, "Dimension direction must be non-zero.");

    API_Element element;
    API_ElementMemo memo;
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = GetDimensionDefaults(element, memo); err != NoError)
        return CreateErrorResponse(err, "Failed to prepare dimension defaults.");
    // The dimension goes on the story of its wall, whatever story the tool's defaults name. The
    // assignment must come after the defaults call, which rewrites the header.
    element.header.floorInd = wall.header.floorInd;
    PlaceDimensionLine(element.dimension, referencePoint, direction);
    std::vector<AssociativeDimensionPoint> faces;
    // The reference face comes first and the opposite face second, which gives a chain of two
    // witnesses and so one measured distance. Both points carry the guid and type confirmed by the
    // load above, and the remaining node values stay zero.
    for (const Int32 face : {kWallReferenceFace, kWallOppositeFace})
        faces.push_back(AssociativeDimensionPoint{wall.header.guid, API_WallID, true, face, 0, 0, 0, 0});
    // The two points are built here and not parsed from the request, so they go straight to the
    // function that writes the block. It answers with a plain success flag, and false becomes the
    // memory error.
    if (!FillWitnessBlock(faces, element.dimension, memo))
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to allocate dimension witness data.");
    return CreateAndReadBack(element, memo, "Failed to create wall thickness dimension.");
}

// The data of one dimension, or the error that stands in its place.
GS::ObjectState GetDimensionDataOf(const GS::ObjectState& item)
{
    // The checks run from cheap to costly: the field, the element, its type, then its memo. Each
    // failure returns an error object, so one bad identifier does not stop the other elements of
    // the request.
    if (!item.Contains("elementId"))
        return CreateErrorResponse(APIERR_BADPARS, "elementId is missing");
    API_Element element;
    ZeroFill(element);
    element.header.guid = GetGuidFromField(item, "elementId");
    if (const GSErrCode err = HostElementGet(&element, 0); err != NoError)
        return CreateErrorResponse(err, "Failed to get element");
    // Must stand before any use of element.dimension: the element record is a union, and for
    // another type those bytes would belong to different fields.
    if (element.header.typeID != API_DimensionID)
        return CreateErrorResponse(APIERR_NOTFOUND, "Element is not a Dimension");
    API_ElementMemo memo;
    // Zeroed before the guard is armed, so that the disposal has null handles to work on if
    // fetching the memo fails.
    ZeroFill(memo);
    ScopeExitAction releaseMemo([&memo] { HostElementMemoDispose(&memo); });
    if (const GSErrCode err = HostElementMemoGet(&element.header.guid, &memo, kDimensionMemoMask); err != NoError)
        return CreateErrorResponse(err, "Failed to get element memo");

    const API_DimensionType& dimension = element.dimension;
    GS::ObjectState data;
    data.Add("elementId", GS::ObjectState("guid", APIGuidToString(element.header.guid)));
    data.Add("direction", Create2DCoordinateObjectState(dimension.direction));
    data.Add("dimensionLinePosition", Create2DCoordinateObjectState(dimension.refC));
    GS::Array<GS::ObjectState> witnessPoints;
    // Without a witness block the loop is skipped, and the answer still carries "witnessPoints" as
    // an empty list, so a client need not test for the key.
    if (memo.dimElems != nullptr) {
        // No further than the block reaches, whatever the record counts.
        const auto held = static_cast<Int32>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(memo.dimElems)) / sizeof(API_DimElem));
        // The smaller of the two counts wins: if the record says 5 and the block has room for 3,
        // only 3 witnesses are read and no memory past the handle is touched. A count of zero
        // yields an empty list.
        for (Int32 i = 0; i < std::min(dimension.nDimElem, held); ++i) {
            const API_DimElem& witness = (*memo.dimElems)[i];
            GS::ObjectState point;
            point.Add("coordinate", Create2DCoordinateObjectState(witness.pos));
            point.Add("coordinate3D", Create3DCoordinateObjectState(witness.pos3D));
            point.Add("dimensionPosition", Create2DCoordinateObjectState(witness.dimPos));
            point.Add("dimensionValue", witness.dimVal);
            point.Add("witnessForm", GetWitnessFormName(witness.witnessForm));
            point.Add("witnessVal", witness.witnessVal);
            // A witness with a null guid refers to no element. Its "baseElementId" is then left
            // out rather than sent as a null identifier, so clients should test for the key.
            if (witness.base.guid != APINULLGuid)
                point.Add("baseElementId", GS::ObjectState("guid", APIGuidToString(witness.base.guid)));
            // Witnesses are listed in the order of the memo, with none skipped, so the position in
            // the list equals the index in the block.
            witnessPoints.Push(point);
        }
    }
    data.Add("witnessPoints", witnessPoints);
    return data;
}

}  // namespace

// ---- CreateAssociativeDimensions

CreateAssociativeDimensionsCommand::CreateAssociativeDimensionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateAssociativeDimensionsCommand::GetCommandName() const
{
    return "CreateAssociativeDimensions";
}

GS::Optional<GS::UniString> CreateAssociativeDimensionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateAssociativeDimensionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // The batch helper calls CreateAssociativeDimension for the items, and what that returns, an
    // id or an error, becomes the answer for the item. The text is the name given to the batch.
    return ExecuteBatchCommand(parameters, "dimensionsData", BatchKind::Create, "Create Associative Dimensions", BatchStories::None,
                               CreateAssociativeDimension);
}

GS::Optional<GS::UniString> CreateAssociativeDimensionsCommand::GetInputSchema() const
{
    // The minimum of two witnesses is stated only here; CreateAssociativeDimension does not count
    // them itself. "floorIndex" is a plain number, so a fraction is accepted and cut off later.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "dimensionsData": {
            "type": "array",
            "description": "Array of associative linear dimensions to create.",
            "items": {
                "type": "object",
                "properties": {
                    "referencePoint": {"$ref": "#/Coordinate2D", "description": "A point of the dimension line."},
                    "direction": {"$ref": "#/Coordinate2D", "description": "The direction vector of the dimension line; it must not be zero."},
                    "floorIndex": {"type": "number", "description": "The story of the dimension. If omitted, the story of the first witness element."},
                    "witnessPoints": {
                        "type": "array",
                        "description": "The measured points, in order, each a reference to an element.",
                        "minItems": 2,
                        "items": {
                            "type": "object",
                            "properties": {
                                "elementId": {"$ref": "#/ElementId"},
                                "line": {"type": "boolean", "description": "Whether the witness holds a line (an edge) of the element."},
                                "inIndex": {"type": "integer", "description": "The index of the referenced point or line within the element."},
                                "special": {"type": "integer", "description": "The special-point code (8 bits)."},
                                "nodeType": {"type": "integer", "description": "The node type (16 bits)."},
                                "nodeStatus": {"type": "integer", "description": "The node status (16 bits)."},
                                "nodeId": {"type": "number", "minimum": 0.0, "description": "The node identifier, an unsigned 32-bit value."}
                            },
                            "additionalProperties": false,
                            "required": ["elementId"]
                        }
                    }
                },
                "additionalProperties": false,
                "required": ["referencePoint", "direction", "witnessPoints"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["dimensionsData"]
})");
}

// ---- CreateAssociativeDimensionsOnSection

CreateAssociativeDimensionsOnSectionCommand::CreateAssociativeDimensionsOnSectionCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateAssociativeDimensionsOnSectionCommand::GetCommandName() const
{
    return "CreateAssociativeDimensionsOnSection";
}

GS::Optional<GS::UniString> CreateAssociativeDimensionsOnSectionCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateAssociativeDimensionsOnSectionCommand::Execute(const GS::ObjectState& parameters,
                                                                      GS::ProcessControl& /*processControl*/) const
{
    // Same batch route as the other create commands here; only the item function and the batch
    // name differ.
    return ExecuteBatchCommand(parameters, "dimensionsData", BatchKind::Create, "Create Associative Dimensions On Section",
                               BatchStories::None, CreateSectionDimension);
}

GS::Optional<GS::UniString> CreateAssociativeDimensionsOnSectionCommand::GetInputSchema() const
{
    // The fields that serve a single preset are all optional here, since the schema does not tie
    // them to the value of "preset". The item is passed whole to CollectSectionDimensionPoints,
    // which receives them with it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "dimensionsData": {
            "type": "array",
            "description": "Array of associative linear dimensions to create on section elements.",
            "items": {
                "type": "object",
                "properties": {
                    "sectionElementId": {"$ref": "#/ElementId", "description": "The section element to dimension."},
                    "referencePoint": {"$ref": "#/Coordinate2D", "description": "A point of the dimension line."},
                    "preset": {
                        "type": "string",
                        "description": "Which points of the section element to measure.",
                        "enum": ["WallCompositeFaces", "WallSkinBorders", "SlabCompositeFaces", "SlabSkinBorders", "BeamOrColumnRefLineEndPoints",
                                 "BeamOrColumnBoundingBoxCorners", "DoorWindowWallHoleCorners", "DoorWindowModelHotspots"]
                    },
                    "direction": {"$ref": "#/Coordinate2D", "description": "Overrides the direction the preset gives the dimension line."},
                    "skinBorderIndices": {"type": "array", "items": {"type": "integer"}, "minItems": 1, "description": "The skin borders to measure (skin border presets)."},
                    "beginPlane": {"type": "boolean", "description": "Bounding box preset: the begin plane (true, the default) or the other one."},
                    "totalSizePlane": {"type": "boolean", "description": "Bounding box preset: false by default."},
                    "placeOnTop": {"type": "boolean", "description": "Door and window hole preset: false by default."}
                },
                "additionalProperties": false,
                "required": ["sectionElementId", "referencePoint", "preset"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["dimensionsData"]
})");
}

// ---- CreateWallThicknessDimensions

CreateWallThicknessDimensionsCommand::CreateWallThicknessDimensionsCommand() : CommandBase(kUsesCommonSchema) {}

GS::String CreateWallThicknessDimensionsCommand::GetCommandName() const
{
    return "CreateWallThicknessDimensions";
}

GS::Optional<GS::UniString> CreateWallThicknessDimensionsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("elements", "ElementIdsOrErrors");
}

GS::ObjectState CreateWallThicknessDimensionsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    return ExecuteBatchCommand(parameters, "dimensionsData", BatchKind::Create, "Create Wall Thickness Dimensions", BatchStories::None,
                               CreateWallThicknessDimension);
}

GS::Optional<GS::UniString> CreateWallThicknessDimensionsCommand::GetInputSchema() const
{
    // Has no "floorIndex", unlike the schema for free witness points, because the story is taken
    // from the wall.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "dimensionsData": {
            "type": "array",
            "description": "Array of wall thickness dimensions to create.",
            "items": {
                "type": "object",
                "properties": {
                    "wallId": {"$ref": "#/ElementId", "description": "The wall whose thickness is dimensioned."},
                    "referencePoint": {"$ref": "#/Coordinate2D", "description": "A point of the dimension line."},
                    "direction": {"$ref": "#/Coordinate2D", "description": "The direction vector of the dimension line; it must not be zero."}
                },
                "additionalProperties": false,
                "required": ["wallId", "referencePoint", "direction"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["dimensionsData"]
})");
}

// ---- GetDimensionData

GetDimensionDataCommand::GetDimensionDataCommand() : CommandBase(kUsesCommonSchema) {}

GS::String GetDimensionDataCommand::GetCommandName() const
{
    return "GetDimensionData";
}

GS::Optional<GS::UniString> GetDimensionDataCommand::GetDocumentedResponseSchema() const
{
    // The list mixes data and errors: an element that cannot be read has its error object in the
    // place where its data would stand.
    return OneRequiredMemberSchema("dimensionsData", ListSchema("DimensionDataOrError", "The data of each dimension, or an error."));
}

GS::ObjectState GetDimensionDataCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    GS::Array<GS::ObjectState> dimensionsData;
    // Only reads from the project, so it does not go through the batch helper the create commands
    // use. Answers are matched by position: the third entry of "dimensionsData" belongs to the
    // third of "elements".
    for (const GS::ObjectState& item : GetObjectListFromField(parameters, "elements"))
        dimensionsData.Push(GetDimensionDataOf(item));
    GS::ObjectState answer;
    answer.Add("dimensionsData", dimensionsData);
    return answer;
}

GS::Optional<GS::UniString> GetDimensionDataCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "elements": {
            "type": "array",
            "description": "The identifier of the dimension elements.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {"$ref": "#/ElementId"}
                },
                "additionalProperties": false,
                "required": ["elementId"]
            }
        }
    },
    "additionalProperties": false,
    "required": ["elements"]
})");
}

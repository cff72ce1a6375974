#pragma once

// The command classes of the group "Element Commands", and the rows of the general command table they
// serve.

#include "Vexal/Framework/CommandBase.hpp"
#include "Vexal/Framework/CreateElementsCommandBase.hpp"
#include "Vexal/Framework/SchemaCommandClass.hpp"
#include "Vexal/Registration/GeneralCommandTable.hpp"

#include "GSModeler/ModelerAPI.hpp"
#include "GSRoot/UniString.hpp"
#include "Graphix/NativeImage.hpp"
#include "Records/Elements.hpp"
#include "Records/Model3D.hpp"
#include "Records/Previews.hpp"

#include <functional>
#include <optional>

// ---- element lists and filters (Element/Lists.cpp)

// The host filter bit of a filter name ("IsEditable" 0x1 ... "IsVisibleByStructureDisplay"
// 0x1000), compared exactly; 0 for any other text, "IncludeSubElemObjects" included.
UInt32 GetElementFilterFlagFromName(const GS::UniString& name);
// The element type the request's member names, as the host's type record (zero, every type, when
// the member is absent); the error object "Invalid <member> '<name>'." when it names no type.
std::optional<GS::ObjectState> ReadElementTypeMember(const GS::ObjectState& parameters, const char* member, API_ElemType& type);
// A section element's model element (its parent); any other identifier, and a section element
// whose record cannot be read, unchanged.
API_Guid ResolveSectionElementOwner(const API_Guid& guid);

// Every element of a type (every type without "elementType") that passes the filters, in the
// current database or in each requested one; section elements answer their model elements.
class GetElementsByTypeCommand : public CommandBase {
public:
    GetElementsByTypeCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementsByType, GetElementsByTypeCommand)

// The same listing of every type.
class GetAllElementsCommand : public GetElementsByTypeCommand {
public:
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetAllElements, GetAllElementsCommand)

class GetSelectedElementsCommand : public CommandBase {
public:
    GetSelectedElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSelectedElements, GetSelectedElementsCommand)

// The given elements that pass every filter, in input order.
class FilterElementsCommand : public CommandBase {
public:
    FilterElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(FilterElements, FilterElementsCommand)

// ---- selection, deletion, locking, highlighting (Element/Selection.cpp)

// Each element added to the selection, then each removed, one host call per element.
class ChangeSelectionOfElementsCommand : public CommandBase {
public:
    ChangeSelectionOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ChangeSelectionOfElements, ChangeSelectionOfElementsCommand)

// Deleting, locking and unlocking share one shape: the whole list handed to the host in one call
// inside an undo step titled with the class name, answered by one execution result.
class DeleteElementsCommand : public CommandBase {
public:
    DeleteElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(DeleteElements, DeleteElementsCommand)

class LockElementsCommand : public CommandBase {
public:
    LockElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(LockElements, LockElementsCommand)

class UnlockElementsCommand : public CommandBase {
public:
    UnlockElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(UnlockElements, UnlockElementsCommand)

// Element i in colour i; an empty list clears every highlight.
class HighlightElementsCommand : public CommandBase {
public:
    HighlightElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(HighlightElements, HighlightElementsCommand)

// ---- moving and rotating (Element/Moves.cpp)

// Each element moved by its vector ('DRAG'), or a copy of it, in the undo step "Move Elements".
class MoveElementsCommand : public CommandBase {
public:
    MoveElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(MoveElements, MoveElementsCommand)

// Each element turned about its centre ('ROTZ'), or a copy of it, in the undo step "Rotate Elements".
class RotateElementsCommand : public CommandBase {
public:
    RotateElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RotateElements, RotateElementsCommand)

// ---- relations and hierarchy (Element/Relations.cpp)

// The type-specific relations of walls, beams, beam segments, zones, openings, roofs and shells.
class GetRelationsOfElementsCommand : public CommandBase {
public:
    GetRelationsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRelationsOfElements, GetRelationsOfElementsCommand)

// The elements of one type each owner hosts.
class GetConnectedElementsCommand : public CommandBase {
public:
    GetConnectedElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetConnectedElements, GetConnectedElementsCommand)

// The parts of curtain walls, stairs, railings and segmented beams and columns, from their memos.
class GetSubelementsOfHierarchicalElementsCommand : public CommandBase {
public:
    GetSubelementsOfHierarchicalElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSubelementsOfHierarchicalElements, GetSubelementsOfHierarchicalElementsCommand)

// The section elements of section-type databases, each with the model element it shows.
class GetSectionElementsCommand : public CommandBase {
public:
    GetSectionElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetSectionElements, GetSectionElementsCommand)

// ---- element details (Element/Details.cpp, Element/DetailsWriter.cpp)

// Adds "floorPlanPolygons", the rings of the cut fills the floor plan draws for the element,
// when it draws any.
void AddFloorPlanPolygonsIfAvailable(const API_Guid& elementGuid, GS::ObjectState& item);

// The common members and the type-specific description of each element, in input order.
class GetDetailsOfElementsCommand : public CommandBase {
public:
    GetDetailsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetDetailsOfElements, GetDetailsOfElementsCommand)

// Story, layer, draw order and type-specific settings of each element, in one undo step.
class SetDetailsOfElementsCommand : public CommandBase {
public:
    SetDetailsOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetDetailsOfElements, SetDetailsOfElementsCommand)

// The draw order steps of the host's tools: the index a reset gives each type, whether a type
// can be reset, and the single steps (or the reset and steps) that bring an element from its
// current index to the wanted one (limited to 1..14).
Int32 GetDefaultDrawIndex(API_ElemTypeID type);
bool CanResetDrawOrder(API_ElemTypeID type);
bool IsOpeningType(API_ElemTypeID type);
struct DrawOrderSteps {
    bool reset = false;
    GSType step = 0;  // 'OFR1' or 'OBA1'
    Int32 count = 0;
};
DrawOrderSteps PlanDrawIndexSteps(API_ElemTypeID type, Int32 wanted, Int32 current);

// ---- element change notifications (Element/Notifications.cpp)

// Registers a client (host and port) for the element events it chooses, or gives a registered
// one new choices.
class AddElementNotificationClientCommand : public CommandBase {
public:
    AddElementNotificationClientCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetElementNotificationClient, AddElementNotificationClientCommand)

class RemoveElementNotificationClientCommand : public CommandBase {
public:
    RemoveElementNotificationClientCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(RemoveElementNotificationClient, RemoveElementNotificationClientCommand)

// ---- GDL parameters of library part elements (Element/GdlParameters.cpp)

// The name of a host parameter type ("Integer" ... "Dictionary"); "UNKNOWN" for any other id.
GS::UniString GetGdlParameterTypeName(Int32 typeId);

// Every GDL parameter of each element, read through the host's parameter session, with its
// value, flags and value list; Separators left out.
class GetGDLParametersOfElementsCommand : public CommandBase {
public:
    GetGDLParametersOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetGDLParametersOfElements, GetGDLParametersOfElementsCommand)

// Changes GDL parameters of each element in its parameter session, one change at a time, then
// writes the list the session ends with back to the element; all in one undo step.
class SetGDLParametersOfElementsCommand : public CommandBase {
public:
    // A whole array given as a list, written into the list after every single change.
    struct ArrayParameterChange {
        GS::String name;
        Int32 typeId = 0;
        Int32 dimension1 = 0;
        Int32 dimension2 = 0;
        GS::Array<double> numbers;
        GS::Array<GS::UniString> texts;  // String and Title arrays
    };

    SetGDLParametersOfElementsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(SetGDLParametersOfElements, SetGDLParametersOfElementsCommand)

// The "value" of a request entry as a whole array of a parameter of that type: a list of values
// (dimension 2 is 1) or a list of equal, non-empty rows; false for anything else.
bool ReadGdlArrayValue(const GS::ObjectState& entry, Int32 typeId, SetGDLParametersOfElementsCommand::ArrayParameterChange& change);

// ---- 3D bounding boxes and collisions (Element/BoundingBoxes.cpp, Element/Collisions.PerVersion.cpp)

// The box round the element's bodies in the current 3D model, each body's own box taken through
// its transformation; 0x81060001 when no body could be read.
GSErrCode Get3DBoundingBoxOfElement(const API_Elem_Head& header, API_Box3D& box);

// Each element's box in model coordinates; roofs and zones measured from their bodies.
class Get3DBoundingBoxesCommand : public CommandBase {
public:
    Get3DBoundingBoxesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(Get3DBoundingBoxes, Get3DBoundingBoxesCommand)

// The colliding pairs between two groups of elements, as the host finds them.
class GetCollisionsCommand : public CommandBase {
public:
    GetCollisionsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetCollisions, GetCollisionsCommand)

// ---- zones (Element/Zones.cpp, Element/ZoneBoundaries.PerVersion.cpp)

// The outline of a zone boundary: the first vertex of each edge of the polygon, and the second
// vertex of the last edge read, where an edge index of 0 ends the outline, or after the last
// edge. False, with the outline incomplete, when the polygon's first edge index is 0 (no edge
// read yet) or names no edge of the body, or an edge names no vertex of it.
bool GetZoneBoundaryOutline(const ModelerAPI::MeshBody& body, const ModelerAPI::Polygon& polygon, GS::Array<API_Coord3D>& outline);

// The boundaries of one zone through the host's zone boundary query.
class GetZoneBoundariesCommand : public CommandBase {
public:
    GetZoneBoundariesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetZoneBoundaries, GetZoneBoundariesCommand)

// Every zone recalculated in the undo step "UpdateZonesCommand".
class UpdateZonesCommand : public CommandBase {
public:
    UpdateZonesCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(UpdateZones, UpdateZonesCommand)

// ---- preview images (Element/PreviewImages.cpp)

// The picture the host drew, encoded as PNG or JPEG and written as Base64 text on one line;
// nothing when the encoding fails.
GS::Optional<GS::UniString> EncodeImageAsBase64Line(const NewDisplay::NativeImage& image, NewDisplay::NativeImage::Encoding encoding);

// What a preview request asks for beside what to draw: "imageType" ("2D", "3D" or "Section", 3D
// when absent), "format" ("png" or "jpg", PNG when absent), "width" and "height" (128 each when
// absent, taken as given).
struct PreviewImageRequest {
    API_PreviewViewKind kind = APIPreview_3D;
    NewDisplay::NativeImage::Encoding encoding = NewDisplay::NativeImage::Encoding::PNG;
    UInt32 width = 128;
    UInt32 height = 128;
};
// Nothing, with error set to the error object, for a word of neither list.
GS::Optional<PreviewImageRequest> ReadPreviewImageRequest(const GS::ObjectState& parameters, GS::ObjectState& error);
// The input schema members of those four, each followed by a comma but the last.
extern const char* const kPreviewImageOptionsSchema;

class GetElementPreviewImageCommand : public CommandBase {
public:
    GetElementPreviewImageCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetElementPreviewImage, GetElementPreviewImageCommand)

class GetRoomImageCommand : public CommandBase {
public:
    GetRoomImageCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(GetRoomImage, GetRoomImageCommand)

// ---- walls, beams and stairs (Element/StructuralCreators.cpp)

class CreateWallsCommand : public CreateElementsCommandBase {
public:
    CreateWallsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateWalls, CreateWallsCommand)

// ---- drafting, text and surface creators (Element/DraftingCreators.cpp, Element/TextCreators.cpp,
// Element/SurfaceCreators.cpp): children of the creation framework that fill one record and
// memo from one item.

// The index of the attribute of the type named by the item's identifier member; nothing when
// the member is absent, else the index or the error object (0x81060065, notFoundMessage) when
// the identifier names no attribute of that type.
std::optional<GS::ObjectState> ReadAttributeIdMember(const GS::ObjectState& item, const char* member, API_AttrTypeID type,
                                                     API_AttributeIndex& index, const char* notFoundMessage);

// The text as the memo's content, one paragraph with one run in the record's style and one
// line end per line; the record's line count set, its wrap width cleared and its paragraph
// switches on. Any text and paragraphs the memo held are released first.
GSErrCode SetTextContent(API_ElementMemo& memo, API_TextType& record, const GS::UniString& text);

// "Center" 1, "Right" 2, "Full" 3, any other text 0 (left).
Int32 GetTextJustificationFromName(const GS::UniString& name);

#define OMBRAVO_CREATOR_COMMAND_CLASS(Name)                                                                                         \
    class Name##Command : public CreateElementsCommandBase {                                                                       \
    public:                                                                                                                        \
        Name##Command();                                                                                                           \
        GS::Optional<GS::UniString> GetInputSchema() const override;                                                               \
                                                                                                                                   \
    protected:                                                                                                                     \
        std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories, \
                                                                 const GS::ObjectState& item) const override;                     \
    };                                                                                                                             \
    OMBRAVO_GENERAL_COMMAND_CLASS(Name, Name##Command)

OMBRAVO_CREATOR_COMMAND_CLASS(CreateArcs)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateCircles)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateLineElements)
OMBRAVO_CREATOR_COMMAND_CLASS(CreatePolylines)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateSplines)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateHatches)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateHotspots)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateTexts)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateLabels)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateZones)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateMeshes)
OMBRAVO_CREATOR_COMMAND_CLASS(CreateSlabs)

#undef OMBRAVO_CREATOR_COMMAND_CLASS

// Commands that run a body over one request list in one undo step (Vexal/Framework/BatchExecution):
// creators answer {"elements"}, modifiers {"executionResults"}.
OMBRAVO_SCHEMA_COMMAND(CreateMorphs)
OMBRAVO_SCHEMA_COMMAND(CreateRoofs)
OMBRAVO_SCHEMA_COMMAND(CreateAssociativeDimensions)
OMBRAVO_SCHEMA_COMMAND(CreateAssociativeDimensionsOnSection)
OMBRAVO_SCHEMA_COMMAND(CreateWallThicknessDimensions)
// Reads the witness data of dimensions; one entry per item, changes nothing.
OMBRAVO_SCHEMA_COMMAND(GetDimensionData)
OMBRAVO_SCHEMA_COMMAND(CreateDoors)
OMBRAVO_SCHEMA_COMMAND(CreateWindows)
OMBRAVO_SCHEMA_COMMAND(CreateOpenings)

// A door's or window's records (type 5 or 4) from the tool's defaults, with its main marker;
// the marker's memo gets the parameter list of the defaults' library part (none when the
// defaults have no part), its pen 166 and its own pens. Answers the host's code.
GSErrCode PrepareOpeningDefaults(API_ElemTypeID type, API_Element& element, API_ElementMemo& memo, API_SubElement& marker);
// Whether the element exists and is a wall; whether it is a polygonal one (false also when it
// cannot be read).
bool IsWallElement(const API_Guid& guid);
bool IsPolygonalWall(const API_Guid& guid);
// An opening item's size: "Both 'width' and 'height' are required to create an opening." when
// either is absent or no number, "'width' and 'height' must be greater than zero." when either
// is not positive; nothing for a usable size.
GS::Optional<GS::UniString> ParseOpeningSize(const GS::ObjectState& item);
// What an "openingsData" item gives, read in the order every build checks it: 0x81060068
// "Missing required 'basePoint' or 'ownerElementId' field." before the size's message (with the
// same code). Nothing when the owner, base point and size were read.
GS::Optional<GS::ObjectState> ReadOpeningItem(const GS::ObjectState& item, API_Guid& owner, API_Coord3D& basePoint, double& width,
                                              double& height);
// How far up an opening its anchor stands (anchors 0 top left ... 8 bottom right): the whole
// height for the top row, half of it for the middle row, nothing for any other anchor.
double OpeningAnchorHeight(Int32 anchor, double height);

// The element a modification item names by its "elementId", read into element: nothing when it
// is of the type, else the item's failed result: 0x81060068 "Missing required 'elementId'
// field.", the host's code with "Failed to load <noun>.", or 0x81060065 "Element is not a
// <Noun>." for an element of another type (left untouched).
std::optional<GS::ObjectState> LoadElementToModify(const GS::ObjectState& item, API_ElemTypeID type, const char* noun, API_Element& element);

// "rotationDegreesZ" on a morph's transformation: the linear part turned about the vertical axis
// through the placement point (the translation column stays).
void RotateMorphTransformationAboutZ(double (&tranmat)[12], double degrees);

OMBRAVO_SCHEMA_COMMAND(ModifyWalls)
OMBRAVO_SCHEMA_COMMAND(ModifyBeams)
OMBRAVO_SCHEMA_COMMAND(ModifyColumns)
OMBRAVO_SCHEMA_COMMAND(ModifySlabs)
OMBRAVO_SCHEMA_COMMAND(ModifyMeshes)
OMBRAVO_SCHEMA_COMMAND(ModifyDoors)
OMBRAVO_SCHEMA_COMMAND(ModifyWindows)
OMBRAVO_SCHEMA_COMMAND(ModifyMorphs)
OMBRAVO_SCHEMA_COMMAND(ModifyRoofs)


class CreateBeamsCommand : public CreateElementsCommandBase {
public:
    CreateBeamsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateBeams, CreateBeamsCommand)

class CreateColumnsCommand : public CreateElementsCommandBase {
public:
    CreateColumnsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateColumns, CreateColumnsCommand)

// The base line replaces the defaults': one open polyline through the points, without arcs.
class CreateStairsCommand : public CreateElementsCommandBase {
public:
    CreateStairsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateStairs, CreateStairsCommand)

// ---- objects and lamps (Element/LibraryPartElements.cpp)

// The parameters of the list whose names the table holds take its entries' "value", read by
// each parameter's kind.
void SetParameterValuesFromTable(API_AddParType** parameters, const GS::ObjectState& table);
// The object or lamp settings the item gives, written into the record (and marked in the mask
// when one is given); "dimensions" z goes to the parameter "ZZYZX" of the memo. An attribute
// reference that names nothing answers its error object (0x81060068); the fields written before
// it stay written.
std::optional<GS::ObjectState> ApplyObjectParameters(API_Element& record, API_ElementMemo& memo, API_Element* mask, const StoryMap& stories,
                                                     const GS::ObjectState& item);
// The library part named by "libraryPartName" into the record; the error object when the host
// finds none.
std::optional<GS::ObjectState> FindLibraryPartByName(const GS::ObjectState& item, API_Element& record);
GS::ObjectState ExecuteModifyObjectOrLamp(const GS::ObjectState& parameters, const char* arrayMember, API_ElemTypeID type, const char* title);

class CreateObjectsCommand : public CreateElementsCommandBase {
public:
    CreateObjectsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateObjects, CreateObjectsCommand)

class CreateLampsCommand : public CreateElementsCommandBase {
public:
    CreateLampsCommand();
    GS::Optional<GS::UniString> GetInputSchema() const override;

protected:
    std::optional<GS::ObjectState> FillElementFromParameters(API_Element& element, API_ElementMemo& memo, const StoryMap& stories,
                                                             const GS::ObjectState& item) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(CreateLamps, CreateLampsCommand)

class ModifyObjectsCommand : public CommandBase {
public:
    ModifyObjectsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ModifyObjects, ModifyObjectsCommand)

class ModifyLampsCommand : public CommandBase {
public:
    ModifyLampsCommand();
    GS::String GetCommandName() const override;
    GS::Optional<GS::UniString> GetInputSchema() const override;
    GS::Optional<GS::UniString> GetDocumentedResponseSchema() const override;
    GS::ObjectState Execute(const GS::ObjectState& parameters, GS::ProcessControl& processControl) const override;
};
OMBRAVO_GENERAL_COMMAND_CLASS(ModifyLamps, ModifyLampsCommand)

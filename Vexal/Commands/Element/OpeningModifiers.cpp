// Changing doors, windows, morphs and multi-plane roofs in place, of the group "Element
// Commands": each item names one element and gives only the members to change.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/BatchExecution.hpp"
#include "Vexal/Framework/CommandSchemas.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/MemoPolygons.hpp"
#include "Vexal/Framework/MorphBodies.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/ScopeExitAction.hpp"
#include "Vexal/Framework/StoryHelpers.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include <cmath>

namespace {

// Pi divided by 180, because std::cos and std::sin take radians: 90 degrees become about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;

GS::ObjectState Failed(GSErrCode code, const GS::UniString& message)
{
    return CreateFailedExecutionResult(code, message);
}

// Doors and windows share this path: the element is loaded, the item's members are parsed over the
// loaded values, and the result goes back with a mask that names the changed fields. The noun only
// shapes the messages, as in "No door fields to modify."
GS::ObjectState ModifyOpening(const GS::ObjectState& item, API_ElemTypeID type, const char* noun)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, type, noun, element))
        return std::move(*failure);
    API_Element mask;
    // The mask starts with nothing marked, so a field the item does not mention keeps its value in
    // the project.
    ZeroFill(mask);
    API_OpeningBaseType& opening = type == API_DoorID ? element.door.openingBase : element.window.openingBase;
    API_OpeningBaseType& marks = type == API_DoorID ? mask.door.openingBase : mask.window.openingBase;
    if (!ParseOpeningDetails(opening, marks, item))
        return Failed(APIERR_BADPARS, GS::UniString("No ") + noun + " fields to modify.");
    if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
        return Failed(err, GS::UniString("Failed to modify ") + noun + ".");
    return CreateSuccessfulExecutionResult();
}

GS::ObjectState ModifyDoor(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    return ModifyOpening(item, API_DoorID, "door");
}

GS::ObjectState ModifyWindow(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    return ModifyOpening(item, API_WindowID, "window");
}

void MarkTransformation(API_MorphType& mask)
{
    ChangeMaskSet(mask, &API_MorphType::tranmat);
}

// Edits gather in the loaded morph and in the mask, and one call at the end sends them together. A
// bad member returns before that call, so the morph stays as it was even if earlier members were
// valid.
GS::ObjectState ModifyMorph(const GS::ObjectState& item, const StoryMap& /*stories*/)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_MorphID, "morph", element))
        return std::move(*failure);
    API_Element mask;
    ZeroFill(mask);
    API_MorphType& morph = element.morph;
    API_MorphType& marks = mask.morph;
    bool changed = false;

    GS::ObjectState translation;
    if (item.Get("translation", translation)) {
        const API_Coord3D offset = Get3DCoordinateFromObjectState(translation);
        // The matrix has three rows of four, the fourth entry of each row being the shift along x,
        // y or z. The offset is added to the present shift: with tranmat[3] at 2.0 and x at 1.5 it
        // becomes 3.5.
        morph.tranmat[3] += offset.x;
        morph.tranmat[7] += offset.y;
        morph.tranmat[11] += offset.z;
        MarkTransformation(marks);
        changed = true;
    }
    double degrees = 0.0;
    if (GetOptionalDouble(item, "rotationDegreesZ", degrees)) {
        // The turn is relative to the present orientation and leaves entries 3, 7 and 11 alone, so
        // its order against the translation does not matter. An angle of 0 still counts as a
        // change.
        RotateMorphTransformationAboutZ(morph.tranmat, degrees);
        MarkTransformation(marks);
        changed = true;
    }
    GS::ObjectState material;
    if (item.Get("buildingMaterialId", material)) {
        if (!FindAttributeIndex(material, API_BuildingMaterialID, morph.buildingMaterial))
            return Failed(APIERR_BADPARS, "Invalid morph building material.");
        ChangeMaskSet(marks, &API_MorphType::buildingMaterial);
        changed = true;
    }

    API_ElementMemo memo;
    // Zeroed before the scope exit action is set up, because the disposal runs on every later
    // return, also when no body was given and nothing filled the memo.
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    GS::ObjectState body;
    const bool bodyGiven = item.Get("body", body);
    if (bodyGiven) {
        GS::UniString error;
        GSErrCode code = APIERR_GENERAL;
        if (!BuildMorphBodyFromGeometry(body, memo, error, code))
            return Failed(APIERR_GENERAL, error);
        GS::UniString word;
        // A given body settles the type too: "Surface" gives 0, while a missing or any other word
        // gives 1.
        morph.bodyType = body.Get("bodyType", word) && word == "Surface" ? 0 : 1;
        ChangeMaskSet(marks, &API_MorphType::bodyType);
        // Unlike the body type, the edge type is marked only when the body names it: "HardHidden"
        // gives 1, "SoftHidden" 0 and any other word 2.
        if (body.Get("edgeDefault", word)) {
            morph.edgeType = word == "HardHidden" ? 1 : word == "SoftHidden" ? 0 : 2;
            ChangeMaskSet(marks, &API_MorphType::edgeType);
        }
        changed = true;
    }

    Int32 count = 0;
    GS::UniString error;
    if (!ParseMorphDetails(item, morph, &marks, count, error))
        return Failed(APIERR_BADPARS, error);
    if (count == 0 && !changed)
        return Failed(APIERR_BADPARS, "No morph fields to modify.");
    // The body and its material map are written only from a freshly built body. Without one the
    // memo is empty, so null and zero parts go out and the present body stays.
    const UInt64 parts = bodyGiven ? APIMemoMask_MorphBody | APIMemoMask_MorphMaterialMap : 0;
    if (const GSErrCode err = HostElementChange(&element, &mask, bodyGiven ? &memo : nullptr, parts, true); err != NoError)
        return Failed(err, "Failed to modify morph.");
    return CreateSuccessfulExecutionResult();
}

// Settings are parsed first, into the roof and the mask, and then the path splits: without an
// outline they are sent alone, with one they go out in the same call as the new polygon.
GS::ObjectState ModifyRoof(const GS::ObjectState& item, const StoryMap& stories)
{
    API_Element element;
    if (std::optional<GS::ObjectState> failure = LoadElementToModify(item, API_RoofID, "roof", element))
        return std::move(*failure);
    if (element.roof.roofClass != API_PolyRoofID)
        return Failed(APIERR_NOTOFFERED, "Only multi-plane roofs are supported.");
    API_Element mask;
    ZeroFill(mask);
    API_RoofType& roof = element.roof;
    bool changed = false;
    if (const GS::UniString error = ApplyRoofStructure(roof, &mask.roof, item, changed); !error.IsEmpty())
        return Failed(APIERR_BADPARS, error);
    if (const GS::UniString error = ParseRoofDetails(roof, &mask.roof, item, stories, changed); !error.IsEmpty())
        return Failed(APIERR_BADPARS, error);

    GS::Array<GS::ObjectState> outline;
    if (!item.Get("polygonOutline", outline)) {
        // Arcs and holes belong to an outline: given alone they would be dropped unseen.
        if (item.Contains("polygonArcs") || item.Contains("holes"))
            return Failed(APIERR_BADPARS, "'polygonArcs' and 'holes' can only be changed together with 'polygonOutline'.");
        if (!changed)
            return Failed(APIERR_BADPARS, "No roof fields to modify.");
        if (const GSErrCode err = HostElementChange(&element, &mask, nullptr, 0, true); err != NoError)
            return Failed(err, "Failed to modify roof.");
        return CreateSuccessfulExecutionResult();
    }
    if (outline.GetSize() < 3)
        return Failed(APIERR_BADPARS, "'polygonOutline' must contain at least 3 coordinates.");
    API_ElementMemo memo;
    ZeroFill(memo);
    const ScopeExitAction disposeMemo([&memo] { HostElementMemoDispose(&memo); });
    // A memo that cannot be read would rebuild the roof from nothing: the item fails instead.
    if (const GSErrCode err = HostElementMemoGet(&element.header.guid, &memo, kAllMemoParts); err != NoError)
        return Failed(err, "Failed to load roof geometry.");
    // Roof and memo are filled together, as the polygon's counts live in roof.poly and its points
    // in the memo; the two have to agree when they are sent.
    if (const GS::Optional<GS::UniString> error = FillPolyRoofPolygonMemo(roof, memo, outline, GetObjectListFromField(item, "polygonArcs"),
                                                                          GetObjectListFromField(item, "holes"));
        error.has_value())
        return Failed(APIERR_BADPARS, *error);
    // The polygon's counts must be marked along with the memo's polygon part, or the new points
    // would meet the old counts. The overhang mode is marked with every new outline, whether or
    // not the item names it.
    ChangeMaskSet(mask.roof, &API_RoofType::poly);
    ChangeMaskSet(mask.roof, &API_RoofType::eavesOverhangMode);
    if (const GSErrCode err = HostElementChange(&element, &mask, &memo, APIMemoMask_Polygon, true); err != NoError)
        return Failed(err, "Failed to modify roof geometry.");
    return CreateSuccessfulExecutionResult();
}

}  // namespace

// Multiplies the first two rows by a rotation matrix, in place. At 90 degrees an identity matrix
// gets 0 in tranmat[0], 1 in tranmat[4], -1 in tranmat[1] and 0 in tranmat[5], up to rounding: the
// x axis now points along y. The third row, for z, does not change.
void RotateMorphTransformationAboutZ(double (&tranmat)[12], double degrees)
{
    const double angle = degrees * kRadiansPerDegree;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The loop stops before column 3, which holds the shift, so the morph turns about its own
    // origin and not the project's.
    for (int column = 0; column < 3; ++column) {
        // Both old values are kept, because the second assignment still needs x after
        // tranmat[column] has been overwritten.
        const double x = tranmat[column];
        const double y = tranmat[4 + column];
        tranmat[column] = c * x - s * y;
        tranmat[4 + column] = s * x + c * y;
    }
}

// Body is the function run for one item and Member the request's list of items. The macro fixes
// BatchStories::None, so a Body that reads the story map cannot be defined through it.
#define OMBRAVO_MODIFIER_COMMAND(Name, Member, Title, Body)                                                               \
    Name##Command::Name##Command() : CommandBase(kUsesCommonSchema) {}                                                    \
    GS::String Name##Command::GetCommandName() const { return #Name; }                                                    \
    GS::Optional<GS::UniString> Name##Command::GetDocumentedResponseSchema() const                                        \
    {                                                                                                                     \
        return OneMemberSchema("executionResults", "ExecutionResults");                                                   \
    }                                                                                                                     \
    GS::ObjectState Name##Command::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const \
    {                                                                                                                     \
        return ExecuteBatchCommand(parameters, Member, BatchKind::Modify, Title, BatchStories::None, Body);               \
    }

OMBRAVO_MODIFIER_COMMAND(ModifyDoors, "doorsWithDetails", "Modify Doors", ModifyDoor)
OMBRAVO_MODIFIER_COMMAND(ModifyWindows, "windowsWithDetails", "Modify Windows", ModifyWindow)
OMBRAVO_MODIFIER_COMMAND(ModifyMorphs, "morphsWithDetails", "Modify Morphs", ModifyMorph)

#undef OMBRAVO_MODIFIER_COMMAND

ModifyRoofsCommand::ModifyRoofsCommand() : CommandBase(kUsesCommonSchema) {}
GS::String ModifyRoofsCommand::GetCommandName() const { return "ModifyRoofs"; }
GS::Optional<GS::UniString> ModifyRoofsCommand::GetDocumentedResponseSchema() const
{
    return OneMemberSchema("executionResults", "ExecutionResults");
}
GS::ObjectState ModifyRoofsCommand::Execute(const GS::ObjectState& parameters, GS::ProcessControl& /*processControl*/) const
{
    // Bound instead of None, because ModifyRoof hands the story map on to ParseRoofDetails.
    return ExecuteBatchCommand(parameters, "roofsWithDetails", BatchKind::Modify, "Modify Roofs", BatchStories::Bound, ModifyRoof);
}

/*
 * Turns element records and their memos into JSON and back, and answers questions about element
 * types. Tables of named fields tie JSON members to places in a record; an element is written or
 * read with the head's table, then its type's, and its memo follows part by part. Markers and
 * drawing content are elements themselves, so the memo code calls back into the element code and
 * nested elements obey the same rules as outer ones. Reading needs the head before the memo,
 * because parts inherit from the head, and the memo before the record's counts, because those are
 * derived from it. A failed read leaves a message and does not touch the caller's element.
 */
#include "model/Elements.hpp"

#include "model/Base64.hpp"
#include "model/JsonText.hpp"
#include "model/RecordFields.hpp"

#include "GSRoot/UniString.hpp"

#include <array>
#include <cstring>
#include <type_traits>
#include <map>
#include <utility>

namespace HostModel {

namespace {

// The head members shared by whole elements and by the parts in a memo. The type is left out on
// purpose: a whole element carries it as the text member "type", and a part takes it from the list
// it stands in. The flag hasMemo is left out too, since ElementFromJson works it out from the memo
// it has read.
const std::vector<RecordField>& HeadFields()
{
    static const std::vector<RecordField> fields = {
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "guid", guid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "floorInd", floorInd),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "layer", layer),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "drwIndex", drwIndex),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "groupGuid", groupGuid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "hotlinkGuid", hotlinkGuid),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "locked", locked),
        OMBRAVO_RECORD_FIELD(API_Elem_Head, "renovationStatus", renovationStatus),
    };
    return fields;
}

#define F(Record, member) OMBRAVO_RECORD_FIELD(Record, #member, member)

// Expands to five table entries separated by commas, with none after the last, so it can stand
// anywhere in a braced list. The prefix is glued on as a neighbouring literal and must therefore
// be a string literal: "visibility" gives "visibilityShowOnHome" and so on. A morph uses it twice,
// with different prefixes, to keep its contour and fill settings apart in one flat object.
#define VISIBILITY_FIELDS(Record, prefix, member)                                   \
    OMBRAVO_RECORD_FIELD(Record, prefix "ShowOnHome", member.showOnHome),           \
        OMBRAVO_RECORD_FIELD(Record, prefix "ShowAllAbove", member.showAllAbove),   \
        OMBRAVO_RECORD_FIELD(Record, prefix "ShowAllBelow", member.showAllBelow),   \
        OMBRAVO_RECORD_FIELD(Record, prefix "ShowRelAbove", member.showRelAbove),   \
        OMBRAVO_RECORD_FIELD(Record, prefix "ShowRelBelow", member.showRelBelow)

// One table for windows and doors. The offsets count from API_OpeningBaseType, yet the table is
// applied to the address of the whole element record, as the other type tables are. That holds
// only while openingBase stands at the very start of the window and door records.
std::vector<RecordField> OpeningFields()
{
    using T = API_OpeningBaseType;
    // The owner is an ordinary member here, unlike that of a part in a memo: a window or door is
    // saved as an element of its own, so nothing around it tells which wall it belongs to.
    return {OMBRAVO_RECORD_FIELD(T, "owner", owner), F(T, objLoc), F(T, width), F(T, height), F(T, lower),
            F(T, reflected), F(T, libInd), F(T, mat), F(T, refSide), F(T, oSide)};
}

// Appends the second table to the first and keeps the order of both. The first comes in by value,
// so a temporary list can be built, extended and handed on while the second stays as it is.
// Nothing looks for names that occur in both, so the joined tables must not share any.
std::vector<RecordField> Joined(std::vector<RecordField> first, const std::vector<RecordField>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The cover fill of beams and columns, flat beside the record's other fields.
template <typename T>
std::vector<RecordField> CoverFillFields()
{
    // These names end up in one flat object beside the head's members and the beam's or column's
    // own, so none may repeat a name from those tables. The fill's transformation is taken apart
    // in the same way: its origin and two axes become three separate members.
    return {OMBRAVO_RECORD_FIELD(T, "useCoverFill", coverFill.useCoverFill),
            OMBRAVO_RECORD_FIELD(T, "useCoverFillFromSurface", coverFill.useCoverFillFromSurface),
            OMBRAVO_RECORD_FIELD(T, "coverFillOrientationComesFrom3D", coverFill.coverFillOrientationComesFrom3D),
            OMBRAVO_RECORD_FIELD(T, "coverFillType", coverFill.coverFillType),
            OMBRAVO_RECORD_FIELD(T, "coverFillForegroundPen", coverFill.coverFillForegroundPen),
            OMBRAVO_RECORD_FIELD(T, "coverFillBackgroundPen", coverFill.coverFillBackgroundPen),
            OMBRAVO_RECORD_FIELD(T, "coverFillTransformationType", coverFill.coverFillTransformationType),
            OMBRAVO_RECORD_FIELD(T, "coverFillOrigin", coverFill.coverFillTransformation.origin),
            OMBRAVO_RECORD_FIELD(T, "coverFillXAxis", coverFill.coverFillTransformation.xAxis),
            OMBRAVO_RECORD_FIELD(T, "coverFillYAxis", coverFill.coverFillTransformation.yAxis)};
}

// Offsets count from a single API_BeamHoleType, not from the beam's record. The table is meant for
// RecordsToJson and RecordsFromJson, which step through the memo's list and apply it to one hole
// at a time.
const std::vector<RecordField>& BeamHoleFields()
{
    using T = API_BeamHoleType;
    static const std::vector<RecordField> fields = {F(T, holeType), F(T, showContour), F(T, holeId), F(T, centerX),
                                                    F(T, centerZ),  F(T, width),       F(T, height)};
    return fields;
}

// A dimension witness in its dimension's memo: the element it holds and how, its note
// settings, and what the host measured.
const std::vector<RecordField>& DimensionWitnessFields()
{
    using T = API_DimElem;
    // The nested base and note are flattened into short names, which is why most entries spell
    // their name out. Offsets count from one API_DimElem. How many witnesses there are is not a
    // member anywhere: ElementFromJson sets the dimension's nDimElem from the length of the list.
    static const std::vector<RecordField> fields = {
        OMBRAVO_RECORD_FIELD(T, "element", base.guid),       OMBRAVO_RECORD_FIELD(T, "elementType", base.typeID),
        OMBRAVO_RECORD_FIELD(T, "line", base.line),          OMBRAVO_RECORD_FIELD(T, "inIndex", base.inIndex),
        OMBRAVO_RECORD_FIELD(T, "special", base.special),    OMBRAVO_RECORD_FIELD(T, "nodeType", base.nodeType),
        OMBRAVO_RECORD_FIELD(T, "nodeStatus", base.nodeStatus), OMBRAVO_RECORD_FIELD(T, "nodeId", base.nodeId),
        OMBRAVO_RECORD_FIELD(T, "notePen", note.notePen),    OMBRAVO_RECORD_FIELD(T, "noteFont", note.noteFont),
        OMBRAVO_RECORD_FIELD(T, "noteSize", note.noteSize),  OMBRAVO_RECORD_FIELD(T, "noteAngle", note.noteAngle),
        F(T, witnessVal), F(T, witnessForm), F(T, pos), F(T, pos3D), F(T, dimPos), F(T, dimVal)};
    return fields;
}

// Offsets here count from the start of API_AssemblySegmentData, not from the start of an element
// record. They must be shifted before the table is used on a part; SubElementFields does so when
// it builds its segment table. Applied unshifted to a record, they would land in the head.
const std::vector<RecordField>& SegmentFields()
{
    using T = API_AssemblySegmentData;
    static const std::vector<RecordField> fields = {F(T, modelElemStructureType), F(T, buildingMaterial), F(T, profileAttr),
                                                    F(T, nominalWidth),           F(T, nominalHeight),    F(T, isWidthAndHeightLinked),
                                                    F(T, circleBased)};
    return fields;
}

// One table for objects and lamps, which also share the record's object member elsewhere in this
// code. The light colour and switch are therefore written for plain objects as well. The owner is
// listed because an object can belong to another element and is still saved on its own.
std::vector<RecordField> ObjectFields()
{
    using T = API_ObjectType;
    return {OMBRAVO_RECORD_FIELD(T, "owner", owner), F(T, pos), F(T, level), F(T, angle), F(T, xRatio), F(T, yRatio),
            F(T, libInd), F(T, reflected), F(T, pen), F(T, ltypeInd), F(T, mat), F(T, sectFill), F(T, sectFillPen),
            F(T, sectBGPen), F(T, sectContPen), F(T, useObjPens), F(T, useObjLtypes), F(T, useObjMaterials),
            F(T, useObjSectAttrs), F(T, useXYFixSize), F(T, fixPoint), F(T, offset), F(T, useFixedAngle),
            F(T, isAutoOnStoryVisibility), VISIBILITY_FIELDS(T, "visibility", visibility), F(T, homeStoryDifference),
            F(T, newCreationMode), F(T, lightColor), F(T, lightIsOn)};
}

// Picks the layout at compile time from the record type named in the list of part kinds. The
// layout later decides which generic field table SubElementFields returns for the part.
template <typename Record>
constexpr PartLayout LayoutOf()
{
    // Curtain wall segments, frames and panels begin as the generic parts do.
    if constexpr (std::is_same_v<Record, API_PointPartType>)
        return PartLayout::Point;
    else if constexpr (std::is_same_v<Record, API_PanelPartType> || std::is_same_v<Record, API_CWPanelType>)
        return PartLayout::Panel;
    else if constexpr (std::is_same_v<Record, API_LinearPartType> || std::is_same_v<Record, API_CWSegmentType> ||
                       std::is_same_v<Record, API_CWFrameType>)
        return PartLayout::Linear;
    else {
        // Reached only for a record type that no branch above has taken. A new kind of part with
        // another record type stops the build here until someone decides its layout, instead of
        // silently being treated as a segment.
        static_assert(std::is_same_v<Record, API_BeamSegmentType> || std::is_same_v<Record, API_ColumnSegmentType>);
        return PartLayout::Segment;
    }
}

// The single list of part kinds, one entry for each line of the included definitions. The first
// argument of a line is turned into text and becomes the memo member under which the parts are
// saved, so changing it changes the document format. FindSubElementKind keeps pointers into this
// vector, so it must not be altered after it has been built.
const std::vector<SubElementKind>& SubElementKindTable()
{
    static const std::vector<SubElementKind> kinds = {
#define SUB_ELEMENT_KIND(member, type, Record, mask) {#member, type, sizeof(Record), mask, LayoutOf<Record>()},
#include "Records/SubElementKinds.def"
#undef SUB_ELEMENT_KIND
    };
    return kinds;
}

// The record's fields of a part, after its head; its owner is the element whose memo holds it.
const std::vector<RecordField>& SubElementFields(API_ElemTypeID type)
{
    // The generic tables take their offsets from the generic part types but serve every part type
    // of the same layout. They are right only as long as those records keep their end points,
    // position or corners in the same places as the generic ones.
    static const std::vector<RecordField> linear = {F(API_LinearPartType, begC), F(API_LinearPartType, endC)};
    static const std::vector<RecordField> point = {F(API_PointPartType, pos)};
    static const std::vector<RecordField> panel = {F(API_PanelPartType, corner1), F(API_PanelPartType, corner2),
                                                   F(API_PanelPartType, corner3), F(API_PanelPartType, corner4)};
    // Beam and column segments share their layout.
    static const std::vector<RecordField> segment = [] {
        // Copies each segment field and moves it by the place of assemblySegmentData inside the
        // part's record. If that block began at byte 200, a field at 8 within it would become 208.
        // The loop variable is a copy, so the shared table of SegmentFields stays unshifted.
        std::vector<RecordField> fields;
        for (RecordField field : SegmentFields()) {
            field.offset += offsetof(API_BeamSegmentType, assemblySegmentData);
            fields.push_back(field);
        }
        return fields;
    }();
    static const std::vector<RecordField> none;
    static const std::vector<RecordField> cwSegment = {
        F(API_CWSegmentType, begC),       F(API_CWSegmentType, endC),        F(API_CWSegmentType, extrusion),
        F(API_CWSegmentType, gridOrigin), F(API_CWSegmentType, gridAngle),   F(API_CWSegmentType, segmentType),
        F(API_CWSegmentType, arcOrigin),  F(API_CWSegmentType, isNegativeArc)};
    static const std::vector<RecordField> cwFrame = {
        F(API_CWFrameType, begC),         F(API_CWFrameType, endC),         F(API_CWFrameType, orientation),
        F(API_CWFrameType, panelConnectionHoleD), F(API_CWFrameType, panelConnectionHoleW), F(API_CWFrameType, a1),
        F(API_CWFrameType, a2),           F(API_CWFrameType, b1),           F(API_CWFrameType, b2),
        F(API_CWFrameType, segmentIndex), F(API_CWFrameType, className),    F(API_CWFrameType, frameType),
        F(API_CWFrameType, gridItemId),   F(API_CWFrameType, begRel),       F(API_CWFrameType, endRel)};
    static const std::vector<RecordField> cwPanel = {
        F(API_CWPanelType, corner1),  F(API_CWPanelType, corner2),      F(API_CWPanelType, corner3),
        F(API_CWPanelType, corner4),  F(API_CWPanelType, isHidden),     F(API_CWPanelType, segmentIndex),
        F(API_CWPanelType, className), F(API_CWPanelType, edgesNumber)};
    // Curtain wall parts are answered before the layout is asked. LayoutOf sorts them under Linear
    // and Panel, whose tables hold nothing but end points or corners; going that way would drop
    // their grid, connection, class and segment members from both writing and reading.
    switch (type) {
        case API_CurtainWallSegmentID: return cwSegment;
        case API_CurtainWallFrameID: return cwFrame;
        case API_CurtainWallPanelID: return cwPanel;
        default: break;
    }
    // A type that is no part gets the empty table rather than an error, so a caller then reads or
    // writes the head alone.
    const SubElementKind* kind = FindSubElementKind(type);
    if (kind == nullptr)
        return none;
    switch (kind->layout) {
        case PartLayout::Point: return point;
        case PartLayout::Panel: return panel;
        case PartLayout::Segment: return segment;
        case PartLayout::Linear: break;
    }
    return linear;
}

// Pen, line type and zone separation of the drafting lines.
template <typename T>
std::vector<RecordField> LineSettingFields()
{
    // The record keeps the pen as a small structure with an index and an overriding colour pen;
    // they become two plain members. Any record type passed as T must have linePen, ltypeInd and
    // roomSeparator under exactly these names, or the template does not compile for it.
    return {OMBRAVO_RECORD_FIELD(T, "linePen", linePen.penIndex),
            OMBRAVO_RECORD_FIELD(T, "lineColorOverridePen", linePen.colorOverridePenIndex), F(T, ltypeInd),
            F(T, roomSeparator)};
}

// Serves both arcs and circles, so a circle is saved with its begin and end angles too, and a
// document can be read back without a rule of its own for either type.
std::vector<RecordField> ArcFields()
{
    using T = API_ArcType;
    return Joined({F(T, origC), F(T, r), F(T, angle), F(T, ratio), F(T, begAng), F(T, endAng), F(T, reflected)},
                  LineSettingFields<T>());
}

// Shared by details and worksheets, which use the same record. The marker's polygon is not in the
// table: its points are in the memo and its counts are filled in through PolygonCountsOf.
std::vector<RecordField> DetailFields()
{
    using T = API_DetailType;
    return {F(T, pos),       F(T, angle),          F(T, markId),     F(T, detailName), F(T, detailIdStr),
            F(T, horizontalMarker), F(T, windOpened), F(T, linkType), F(T, linkGuid)};
}

// The heights (or the angles) of a roof's 16 levels, one list in the project file.
RecordField RoofLevelField(const char* name, std::size_t offset)
{
    // The record holds the levels as pairs of height and angle, while the document wants two
    // separate lists. Both lists are described over the same levelData array: the heights start at
    // its first byte, the angles one double, that is eight bytes, further on. The size given is
    // that of the whole array in both cases, not of one column.
    return RecordField{name, offset, FieldKind::RoofLevelColumn, sizeof(API_RoofType::levelData)};
}

std::vector<RecordField> MorphFields()
{
    using T = API_MorphType;
    // Built in two steps because the matrix entries come from a loop, while the remaining fields
    // can be listed. The matrix goes first, so its members lead the table.
    std::vector<RecordField> fields;
    static const char* const matrixNames[12] = {"tranmat0", "tranmat1", "tranmat2", "tranmat3", "tranmat4", "tranmat5",
                                                "tranmat6", "tranmat7", "tranmat8", "tranmat9", "tranmat10", "tranmat11"};
    // Treats tranmat as twelve doubles in one unbroken run and gives each its own member. For i =
    // 5 the entry is "tranmat5", 5 * 8 = 40 bytes past the start of the matrix. The names are
    // looked up by the same index, so their order must follow the storage.
    for (std::size_t i = 0; i < 12; ++i)
        fields.push_back(RecordField{matrixNames[i], offsetof(T, tranmat) + i * sizeof(double), FieldKind::Double, sizeof(double)});
    // The texture projection points are numbered from 1 in the document but from 0 in the record:
    // "textureProjectionCoord1" is textureProjectionCoords[0]. Keep that shift when you add or
    // look up one of them.
    const std::vector<RecordField> rest = {
        F(T, buildingMaterial), F(T, material), F(T, castShadow), F(T, receiveShadow), F(T, isAutoOnStoryVisibility),
        VISIBILITY_FIELDS(T, "showContour", showContour), VISIBILITY_FIELDS(T, "showFill", showFill),
        OMBRAVO_RECORD_FIELD(T, "homeStoryDifference", linkToSettings.homeStoryDifference),
        OMBRAVO_RECORD_FIELD(T, "newCreationMode", linkToSettings.newCreationMode), F(T, displayOption),
        F(T, viewDepthLimitation), F(T, cutFillPen), F(T, cutFillBackgroundPen), F(T, cutLineType), F(T, cutLinePen),
        F(T, uncutLineType), F(T, uncutLinePen), F(T, overheadLineType), F(T, overheadLinePen), F(T, coverFillPen),
        F(T, coverFillBGPen), F(T, useCoverFillType), F(T, outlineContourDisplay), F(T, use3DHatching),
        F(T, useDistortedCoverFill), F(T, coverFillType),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationType", coverFillOrientation.type),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationOrigin", coverFillOrientation.origin),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationMatrix00", coverFillOrientation.matrix00),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationMatrix10", coverFillOrientation.matrix10),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationMatrix01", coverFillOrientation.matrix01),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationMatrix11", coverFillOrientation.matrix11),
        OMBRAVO_RECORD_FIELD(T, "coverFillOrientationInnerRadius", coverFillOrientation.innerRadius),
        F(T, textureProjectionType),
        OMBRAVO_RECORD_FIELD(T, "textureProjectionCoord1", textureProjectionCoords[0]),
        OMBRAVO_RECORD_FIELD(T, "textureProjectionCoord2", textureProjectionCoords[1]),
        OMBRAVO_RECORD_FIELD(T, "textureProjectionCoord3", textureProjectionCoords[2]),
        OMBRAVO_RECORD_FIELD(T, "textureProjectionCoord4", textureProjectionCoords[3]), F(T, level), F(T, bodyType),
        F(T, edgeType)};
    fields.insert(fields.end(), rest.begin(), rest.end());
    return fields;
}

// The fields of each element type after the head.
const std::map<API_ElemTypeID, std::vector<RecordField>>& TypeFields()
{
    // Having an entry here is what makes a type loadable: IsSupportedElementType only asks whether
    // the key exists, so even an empty list counts. The members share one object with the head's
    // and with "type", "elementId", "mep", "database" and "memo", so no field may use those names;
    // that is why a wall's own type is saved as "wallType". Polygon counts are left out because
    // ElementFromJson derives them from the memo.
    static const std::map<API_ElemTypeID, std::vector<RecordField>> tables = {
        {API_WallID,
         {F(API_WallType, begC), F(API_WallType, endC), F(API_WallType, thickness), F(API_WallType, height),
          F(API_WallType, bottomOffset), F(API_WallType, referenceLineLocation), F(API_WallType, modelElemStructureType),
          F(API_WallType, buildingMaterial), F(API_WallType, composite), F(API_WallType, refMat), F(API_WallType, oppMat),
          F(API_WallType, sidMat), F(API_WallType, contPen), F(API_WallType, contLtype), F(API_WallType, flipped),
          OMBRAVO_RECORD_FIELD(API_WallType, "wallType", type), F(API_WallType, angle), F(API_WallType, thickness1), F(API_WallType, offset),
          F(API_WallType, profileType), F(API_WallType, slantAlpha), F(API_WallType, slantBeta), F(API_WallType, topOffset),
          F(API_WallType, relativeTopStory), F(API_WallType, zoneRel), F(API_WallType, isAutoOnStoryVisibility),
          F(API_WallType, profileAttr), F(API_WallType, cutFillPen), F(API_WallType, cutFillBackgroundPen),
          VISIBILITY_FIELDS(API_WallType, "visibility", visibility)}},
        {API_SlabID,
         {F(API_SlabType, thickness), F(API_SlabType, level), F(API_SlabType, referencePlaneLocation),
          F(API_SlabType, modelElemStructureType), F(API_SlabType, buildingMaterial), F(API_SlabType, composite),
          F(API_SlabType, topMat), F(API_SlabType, sideMat), F(API_SlabType, botMat), F(API_SlabType, pen),
          F(API_SlabType, floorFillPen), F(API_SlabType, floorFillBGPen), F(API_SlabType, floorFillInd),
          F(API_SlabType, floorFillSpacing), F(API_SlabType, hatchOrientationAngle), F(API_SlabType, offsetFromTop),
          F(API_SlabType, cutFillPen), F(API_SlabType, cutFillBackgroundPen), F(API_SlabType, useFloorFill),
          F(API_SlabType, use3DHatching), F(API_SlabType, hatchOrientation.type), F(API_SlabType, hatchOrientation.origin),
          F(API_SlabType, hatchOrientation.matrix00), F(API_SlabType, hatchOrientation.matrix10),
          F(API_SlabType, hatchOrientation.matrix01), F(API_SlabType, hatchOrientation.matrix11),
          F(API_SlabType, hatchOrientation.innerRadius)}},
        {API_RoofID,
         {F(API_RoofType, thickness), F(API_RoofType, level), F(API_RoofType, angle), F(API_RoofType, pivotBegC),
          F(API_RoofType, pivotEndC), F(API_RoofType, buildingMaterial), F(API_RoofType, topMat), F(API_RoofType, sideMat),
          F(API_RoofType, botMat), F(API_RoofType, modelElemStructureType), F(API_RoofType, composite),
          F(API_RoofType, eavesOverhangMode), F(API_RoofType, eavesOverhang), F(API_RoofType, levelNum),
          RoofLevelField("levelHeights", offsetof(API_RoofType, levelData)),
          RoofLevelField("levelAngles", offsetof(API_RoofType, levelData) + sizeof(double)), F(API_RoofType, roofClass)}},
        {API_ZoneID,
         {F(API_ZoneType, roomName), F(API_ZoneType, roomNoStr), F(API_ZoneType, catInd), F(API_ZoneType, roomHeight),
          F(API_ZoneType, roomBaseLev), F(API_ZoneType, pos), F(API_ZoneType, manual), F(API_ZoneType, stampAngle),
          F(API_ZoneType, fixedStampAngle), F(API_ZoneType, refPos)}},
        // An MEP element's record is its head: the MEP interface keeps the rest.
        {API_ExternalElemID, {}},
        {API_OpeningID,
         {OMBRAVO_RECORD_FIELD(API_OpeningType, "owner", owner), F(API_OpeningType, origin), F(API_OpeningType, axisX),
          F(API_OpeningType, axisY), F(API_OpeningType, axisZ), F(API_OpeningType, width), F(API_OpeningType, height),
          F(API_OpeningType, verticalPlacementMode), F(API_OpeningType, anchor), F(API_OpeningType, anchorAltitude)}},
        {API_WindowID, OpeningFields()},
        {API_DoorID, OpeningFields()},
        {API_MeshID,
         {F(API_MeshType, level), F(API_MeshType, skirt), F(API_MeshType, skirtLevel), F(API_MeshType, buildingMaterial),
          F(API_MeshType, topMat), F(API_MeshType, sideMat), F(API_MeshType, botMat), F(API_MeshType, ridges),
          F(API_MeshType, showLines), F(API_MeshType, contPen), F(API_MeshType, levelPen), F(API_MeshType, ltypeInd)}},
        {API_HatchID,
         {F(API_HatchType, contPen), F(API_HatchType, fillPen), F(API_HatchType, fillBGPen), F(API_HatchType, fillInd),
          F(API_HatchType, ltypeInd), F(API_HatchType, buildingMaterial), F(API_HatchType, penWeight),
          F(API_HatchType, showArea), F(API_HatchType, hatchFlags), F(API_HatchType, foregroundRGB),
          F(API_HatchType, backgroundRGB), F(API_HatchType, fillCategory), F(API_HatchType, roomSpecial)}},
        {API_TextID,
         {F(API_TextType, loc), F(API_TextType, size), F(API_TextType, angle), F(API_TextType, pen), F(API_TextType, font),
          F(API_TextType, faceBits), F(API_TextType, effectsBits), F(API_TextType, anchor), F(API_TextType, just),
          F(API_TextType, width), F(API_TextType, frameOffset), F(API_TextType, spacingFactor), F(API_TextType, nonBreaking), F(API_TextType, nLine),
          F(API_TextType, paragraphsInMemo)}},
        {API_PictureID,
         {F(API_PictureType, destBox), F(API_PictureType, anchorPoint), F(API_PictureType, storageFormat),
          F(API_PictureType, switches), F(API_PictureType, transparent), F(API_PictureType, mirrored),
          F(API_PictureType, rotAngle), F(API_PictureType, pixelSizeX), F(API_PictureType, pixelSizeY),
          F(API_PictureType, name)}},
        {API_DrawingID,
         {F(API_DrawingType, name), F(API_DrawingType, nameType), F(API_DrawingType, pos), F(API_DrawingType, anchorPoint),
          F(API_DrawingType, useOwnOrigoAsAnchor), F(API_DrawingType, ratio),
          F(API_DrawingType, angle), F(API_DrawingType, clipRect), F(API_DrawingType, isCutWithFrame),
          F(API_DrawingType, border), F(API_DrawingType, borderPen), F(API_DrawingType, drawingGuid),
          F(API_DrawingType, manualUpdate), F(API_DrawingType, drawingScale), F(API_DrawingType, isTransparentBk),
          F(API_DrawingType, penTableUsageMode), F(API_DrawingType, penTableIndex), F(API_DrawingType, modelOffset),
          F(API_DrawingType, numberingType), F(API_DrawingType, customNumber), F(API_DrawingType, isInNumbering),
          F(API_DrawingType, titleLibInd), F(API_DrawingType, titleGuid)}},
        {API_BeamID,
         Joined({F(API_BeamType, begC), F(API_BeamType, endC), F(API_BeamType, level), F(API_BeamType, offset),
                 F(API_BeamType, slantAngle), F(API_BeamType, arcAngle), F(API_BeamType, verticalCurveHeight),
                 F(API_BeamType, beamShape), F(API_BeamType, isSlanted), F(API_BeamType, isFlipped),
                 F(API_BeamType, profileAngle), F(API_BeamType, anchorPoint), F(API_BeamType, cutFillPen),
                 F(API_BeamType, cutFillBackgroundPen)},
                CoverFillFields<API_BeamType>())},
        {API_ColumnID,
         Joined({F(API_ColumnType, origoPos), F(API_ColumnType, coreAnchor), F(API_ColumnType, bottomOffset),
                 F(API_ColumnType, height), F(API_ColumnType, topOffset), F(API_ColumnType, relativeTopStory),
                 F(API_ColumnType, axisRotationAngle), F(API_ColumnType, isSlanted), F(API_ColumnType, slantAngle),
                 F(API_ColumnType, slantDirectionAngle), F(API_ColumnType, isFlipped), F(API_ColumnType, wrapping),
                 F(API_ColumnType, cutFillPen), F(API_ColumnType, cutFillBackgroundPen)},
                CoverFillFields<API_ColumnType>())},
        {API_ObjectID, ObjectFields()},
        {API_LampID, ObjectFields()},
        {API_SectElemID, {F(API_SectElemType, parentGuid), F(API_SectElemType, parentID)}},
        {API_CurtainWallID,
         {F(API_CurtainWallType, begC), F(API_CurtainWallType, endC), F(API_CurtainWallType, bottomOffset),
          F(API_CurtainWallType, height), F(API_CurtainWallType, thickness), F(API_CurtainWallType, angle),
          F(API_CurtainWallType, flipped)}},
        {API_StairID,
         {F(API_StairType, begC), F(API_StairType, endC), F(API_StairType, bottomOffset), F(API_StairType, height),
          F(API_StairType, width), F(API_StairType, riserNum), F(API_StairType, riserHeight), F(API_StairType, treadDepth)}},
        {API_RailingID,
         {F(API_RailingType, begC), F(API_RailingType, endC), F(API_RailingType, bottomOffset), F(API_RailingType, height)}},
        {API_ShellID, {F(API_ShellType, origin), F(API_ShellType, thickness), F(API_ShellType, angle)}},
        {API_SkylightID,
         {OMBRAVO_RECORD_FIELD(API_SkylightType, "owner", owner), F(API_SkylightType, pos), F(API_SkylightType, width),
          F(API_SkylightType, height), F(API_SkylightType, angle)}},
        {API_LineID, Joined({F(API_LineType, begC), F(API_LineType, endC)}, LineSettingFields<API_LineType>())},
        {API_PolyLineID, Joined(LineSettingFields<API_PolyLineType>(), {F(API_PolyLineType, penWeight)})},
        {API_ArcID, ArcFields()},
        {API_CircleID, ArcFields()},
        {API_SplineID, Joined(LineSettingFields<API_SplineType>(), {F(API_SplineType, closed), F(API_SplineType, autoSmooth)})},
        {API_HotspotID, {F(API_HotspotType, pos), F(API_HotspotType, height), F(API_HotspotType, pen)}},
        {API_LabelID,
         {F(API_LabelType, labelClass), F(API_LabelType, parent), F(API_LabelType, parentType), F(API_LabelType, libInd),
          F(API_LabelType, begC), F(API_LabelType, midC), F(API_LabelType, endC), F(API_LabelType, hasLeaderLine),
          F(API_LabelType, autoLeaderPosition),
          OMBRAVO_RECORD_FIELD(API_LabelType, "textSize", text.size), OMBRAVO_RECORD_FIELD(API_LabelType, "textPen", text.pen),
          OMBRAVO_RECORD_FIELD(API_LabelType, "textFont", text.font), OMBRAVO_RECORD_FIELD(API_LabelType, "textJust", text.just),
          OMBRAVO_RECORD_FIELD(API_LabelType, "textLines", text.nLine),
          OMBRAVO_RECORD_FIELD(API_LabelType, "textParagraphsInMemo", text.paragraphsInMemo)}},
        {API_DetailID, DetailFields()},
        {API_WorksheetID, DetailFields()},
        {API_MorphID, MorphFields()},
        {API_DimensionID,
         {F(API_DimensionType, refC), F(API_DimensionType, direction), F(API_DimensionType, chainMode),
          F(API_DimensionType, cumulativeBase), F(API_DimensionType, isStatic),
          OMBRAVO_RECORD_FIELD(API_DimensionType, "notePen", defNote.notePen),
          OMBRAVO_RECORD_FIELD(API_DimensionType, "noteFont", defNote.noteFont),
          OMBRAVO_RECORD_FIELD(API_DimensionType, "noteSize", defNote.noteSize),
          OMBRAVO_RECORD_FIELD(API_DimensionType, "noteAngle", defNote.noteAngle), F(API_DimensionType, noteTextMode),
          F(API_DimensionType, defWitnessVal), F(API_DimensionType, defWitnessForm), F(API_DimensionType, linePen)}},
        {API_CutPlaneID,
         {F(API_CutPlaneType, name), F(API_CutPlaneType, idStr), F(API_CutPlaneType, limitedDepth),
          F(API_CutPlaneType, databaseGuid)}},
        {API_InteriorElevationID,
         {F(API_InteriorElevationType, name), F(API_InteriorElevationType, idStr), F(API_InteriorElevationType, depth)}},
    };
    return tables;
}



#undef VISIBILITY_FIELDS
#undef F

// Indexed directly by type number, with slot 0 taken by "Unknown". The macro throws the number
// away, so the definitions must list the types in order from 1 to API_LastElemType without a gap;
// otherwise every name after the gap would belong to the wrong type.
constexpr const char* kTypeNames[] = {
    "Unknown",
#define ELEMENT_TYPE(number, name) #name,
#include "Records/ElementTypes.def"
#undef ELEMENT_TYPE
};

// The types beyond the named ones, which only the project file names.
constexpr std::pair<API_ElemTypeID, const char*> kLibraryTypeNames[] = {
#define ELEMENT_TYPE(number, name)
#define LIBRARY_ELEMENT_TYPE(number, name) {API_##name##ID, #name},
#include "Records/ElementTypes.def"
#undef LIBRARY_ELEMENT_TYPE
#undef ELEMENT_TYPE
};

// A part in its owner's memo: its head, then its own fields; the owner is implied.
Json SubElementToJson(const API_Element& record)
{
    // No type is written, since the list the part stands in already tells it: SubElementsFromJson
    // takes the type from the kind whose member it is reading. The part's head does keep its own
    // identifier, story and layer.
    Json item = Json::object();
    WriteFields(&record, HeadFields(), item);
    WriteFields(&record, SubElementFields(record.header.typeID), item);
    return item;
}

// A missing head member takes the owner's story, layer and draw index.
bool SubElementsFromJson(const Json& in, const SubElementKind& kind, const API_Elem_Head& owner, std::vector<API_Element>& parts,
                         std::string& error)
{
    // Parts are added to the list as they are read, so a failure halfway leaves the earlier ones
    // there. That does no harm to the caller's element, because ElementFromJson works on a local
    // result and drops it on any error.
    if (!in.is_array()) {
        error = std::string("its ") + kind.memoMember + " are not a list";
        return false;
    }
    for (const Json& item : in) {
        // The record is zeroed first, so fields the document does not mention have a defined
        // value. The inherited head values are then put in before the members are read; done the
        // other way round they would overwrite a story or layer that the part states for itself.
        API_Element part;
        ZeroFill(part);
        part.header.typeID = kind.type;
        part.header.floorInd = owner.floorInd;
        part.header.layer = owner.layer;
        part.header.drwIndex = owner.drwIndex;
        if (!item.is_object()) {
            error = std::string("one of its ") + kind.memoMember + " is not an object";
            return false;
        }
        if (!ReadFields(item, HeadFields(), &part, error) || !ReadFields(item, SubElementFields(kind.type), &part, error))
            return false;
        // Type and owner are settled after the reading, so they come from the list's kind and from
        // the enclosing element whatever the members contained. The owner's identifier must
        // already be known at this point, which is why the element's head is read before its memo.
        part.header.typeID = kind.type;
        part.subElement.owner = owner.guid;
        parts.push_back(part);
    }
    return true;
}

// A list of plain records, each an object of the table's members; what names them in messages
// ("beam holes", "witnesses").
template <typename Record>
bool RecordsFromJson(const Json& in, const std::vector<RecordField>& fields, const char* what, std::vector<Record>& records,
                     std::string& error)
{
    // The messages are fragments that go on from the name of an element, such as "its beam holes
    // are not a list"; keep new ones in that form. Each record starts zeroed, so a member the
    // document leaves out has a defined value.
    if (!in.is_array()) {
        error = std::string("its ") + what + " are not a list";
        return false;
    }
    for (const Json& item : in) {
        Record record;
        ZeroFill(record);
        if (!item.is_object()) {
            error = std::string("one of its ") + what + " is not an object";
            return false;
        }
        if (!ReadFields(item, fields, &record, error))
            return false;
        records.push_back(record);
    }
    return true;
}

// The counterpart of RecordsFromJson and to be used with the same table. An empty input gives an
// empty list, not null; MemoToJson avoids saving such a list by testing for content before it
// calls this.
template <typename Record>
Json RecordsToJson(const std::vector<Record>& records, const std::vector<RecordField>& fields)
{
    Json list = Json::array();
    for (const Record& record : records) {
        Json item = Json::object();
        WriteFields(&record, fields, item);
        list.push_back(std::move(item));
    }
    return list;
}

// A morph body: its vertices, its edges (two vertices, the faces on their two sides or -1, the
// edge's attribute bits) and its faces (vertex loops, holes starting where "holeStarts" say).
Json MorphBodyToJson(const Modeler::MeshBody& body)
{
    // Vertices, edges and faces refer to each other by position, counted from 0, so all three
    // lists are written in the body's own order and in full. Leaving out or sorting entries would
    // make the edges and faces point at the wrong things. An edge between the first two vertices
    // with face 0 on one side and nothing on the other begins [0, 1, 0, -1], followed by its
    // attribute bits.
    Json vertices = Json::array();
    for (UInt32 i = 0; i < body.GetVertexCount(); ++i) {
        const Modeler::MeshVertex& v = body.GetConstVertex(i);
        vertices.push_back({v.x, v.y, v.z});
    }
    Json edges = Json::array();
    for (UInt32 i = 0; i < body.GetEdgeCount(); ++i) {
        const Modeler::MeshEdge& e = body.GetConstEdge(i);
        edges.push_back({e.vert1, e.vert2, e.pgon1, e.pgon2, body.GetConstEdgeAttributes(i)});
    }
    Json faces = Json::array();
    for (UInt32 i = 0; i < body.GetPolygonCount(); ++i) {
        std::vector<UInt32> loop;
        std::vector<UInt32> holeStarts;
        body.GetPolygonVertices(i, loop, holeStarts);
        Json face = {{"vertices", loop}};
        // Most faces have one outline, so the member is written just when there are holes; the
        // reader takes its absence as an empty list.
        if (!holeStarts.empty())
            face["holeStarts"] = holeStarts;
        faces.push_back(std::move(face));
    }
    return {{"vertices", vertices}, {"edges", edges}, {"faces", faces}, {"status", body.GetStatus()}};
}

bool MorphBodyFromJson(const Json& in, std::optional<Modeler::MeshBody>& body, std::string& error)
{
    // Vertices come first, then faces, then edges, because each check needs the lists before it: a
    // face names vertices, and an edge names both vertices and faces. The vertex list is required,
    // while faces and edges may be left out. A missing or mistyped entry throws, and MemoFromJson
    // turns that into a message.
    std::vector<Modeler::MeshVertex> vertices;
    for (const Json& v : in.at("vertices"))
        vertices.push_back({v.at(0).get<double>(), v.at(1).get<double>(), v.at(2).get<double>()});
    std::vector<Modeler::MeshBody::Face> faces;
    for (const Json& f : in.value("faces", Json::array())) {
        Modeler::MeshBody::Face face{f.at("vertices").get<std::vector<UInt32>>(), f.value("holeStarts", std::vector<UInt32>{})};
        for (UInt32 v : face.vertices)
            if (v >= vertices.size()) {
                error = "a face of its morph body names a vertex it does not have";
                return false;
            }
        // A hole start is a position in this face's own vertex list, not a vertex number. In a
        // face with 8 entries and "holeStarts" [4], entries 0 to 3 form the outline and 4 to 7 the
        // hole; a start of 8 is refused, because nothing would be left for the hole.
        for (UInt32 start : face.holeStarts)
            if (start >= face.vertices.size()) {
                error = "a hole of its morph body starts past its face";
                return false;
            }
        faces.push_back(std::move(face));
    }
    std::vector<Modeler::MeshEdge> edges;
    std::vector<UInt32> attributes;
    for (const Json& e : in.value("edges", Json::array())) {
        // The indices are read as signed numbers so that -1, which stands for no face on that
        // side, survives. With 6 faces the accepted values are -1 and 0 to 5. A vertex has no such
        // exception and must lie from 0 up to the last one.
        const Modeler::MeshEdge edge{e.at(0).get<Int32>(), e.at(1).get<Int32>(), e.at(2).get<Int32>(), e.at(3).get<Int32>()};
        const auto vertexOk = [&](Int32 v) { return v >= 0 && static_cast<std::size_t>(v) < vertices.size(); };
        const auto faceOk = [&](Int32 f) { return f >= -1 && f < static_cast<Int32>(faces.size()); };
        if (!vertexOk(edge.vert1) || !vertexOk(edge.vert2) || !faceOk(edge.pgon1) || !faceOk(edge.pgon2)) {
            error = "an edge of its morph body names a vertex or face it does not have";
            return false;
        }
        edges.push_back(edge);
        // An edge given with only its four indices counts as sharp. One attribute is stored for
        // every edge, so the two lists keep the same length and position.
        attributes.push_back(e.size() > 4 ? e.at(4).get<UInt32>() : Modeler::EdgeSharp);
    }
    // The body is created only after all the checks have passed, so a refused document leaves the
    // optional empty. A missing status is taken as 0.
    body.emplace(std::move(vertices), std::move(edges), std::move(attributes), std::move(faces), in.value("status", UInt8(0)));
    return true;
}

// A curtain wall segment's grid: "nodes" [id, x, y], "lines" [id, begin node, end node] and
// "items" {"id", "lines": [two], "lists": [two lists of item ids]}.
Json CurtainWallGridToJson(const CurtainWallGrid& grid)
{
    // Identifiers are written as they are and not renumbered, because lines refer to nodes by
    // identifier and the lists of an item refer to other items in the same way. The order of the
    // three lists therefore carries none of these links.
    Json nodes = Json::array();
    for (const API_GridMeshNode& node : grid.nodes)
        nodes.push_back({node.id, node.pos.x, node.pos.y});
    Json lines = Json::array();
    for (const API_GridMeshLine& line : grid.lines)
        lines.push_back({line.id, line.begNode, line.endNode});
    Json items = Json::array();
    for (const CurtainWallGridItem& item : grid.items)
        items.push_back({{"id", item.id}, {"lines", {item.line1, item.line2}}, {"lists", {item.firstList, item.secondList}}});
    return {{"nodes", nodes}, {"lines", lines}, {"items", items}};
}

// A missing "nodes", "lines" or "items" reads as an empty list, but an item that is present must
// have its "id" and two "lines". Without "lists" both of its lists stay empty. There is no error
// parameter: bad entries throw, and MemoFromJson catches that.
CurtainWallGrid CurtainWallGridFromJson(const Json& in)
{
    CurtainWallGrid grid;
    for (const Json& node : in.value("nodes", Json::array()))
        grid.nodes.push_back(API_GridMeshNode{node.at(0).get<UInt64>(), API_Coord{node.at(1).get<double>(), node.at(2).get<double>()}});
    for (const Json& line : in.value("lines", Json::array()))
        grid.lines.push_back(API_GridMeshLine{line.at(0).get<UInt64>(), line.at(1).get<UInt64>(), line.at(2).get<UInt64>()});
    for (const Json& item : in.value("items", Json::array())) {
        CurtainWallGridItem gridItem;
        gridItem.id = item.at("id").get<UInt64>();
        gridItem.line1 = item.at("lines").at(0).get<UInt64>();
        gridItem.line2 = item.at("lines").at(1).get<UInt64>();
        if (item.contains("lists")) {
            gridItem.firstList = item["lists"].at(0).get<std::vector<UInt64>>();
            gridItem.secondList = item["lists"].at(1).get<std::vector<UInt64>>();
        }
        grid.items.push_back(std::move(gridItem));
    }
    return grid;
}

// Points as [x, y] pairs, and back.
Json CoordsToJson(const std::vector<API_Coord>& points)
{
    Json out = Json::array();
    for (const API_Coord& point : points)
        out.push_back({point.x, point.y});
    return out;
}

// Needs at least two numbers in each point; a shorter one throws, which the callers rely on
// MemoFromJson to catch. Further numbers in a point are passed over. It adds no placeholder slot,
// so it suits plain point lists and not the memo polygon, whose points start at slot 1.
std::vector<API_Coord> CoordsFromJson(const Json& in)
{
    std::vector<API_Coord> points;
    for (const Json& point : in)
        points.push_back(API_Coord{point.at(0).get<double>(), point.at(1).get<double>()});
    return points;
}

// The segments of an interior elevation: {"database", "begC", "endC"} each.
bool IntElevSegmentsFromJson(const Json& in, std::vector<API_InteriorElevationSegment>& segments, std::string& error)
{
    // The database is checked by hand before anything else, to give a clear message instead of a
    // general one about a malformed memo. The text must be a readable identifier, not merely
    // present.
    for (const Json& item : in) {
        API_InteriorElevationSegment segment;
        ZeroFill(segment);
        GS::Guid database;
        if (!item.is_object() || !item.contains("database") || !item["database"].is_string() ||
            !database.ConvertFromString(item["database"].get<std::string>().c_str())) {
            error = "one of its interior elevation segments names no database";
            return false;
        }
        segment.databaseGuid = GSGuid2APIGuid(database);
        // Wraps the two end points in a list so that the common point reader can do the work. The
        // result has exactly two entries, so the two lines below may index it freely; a missing
        // end throws before that.
        const std::vector<API_Coord> ends = CoordsFromJson(Json::array({item.at("begC"), item.at("endC")}));
        segment.begC = ends[0];
        segment.endC = ends[1];
        segments.push_back(segment);
    }
    return true;
}

// Each part of the memo is written only if it holds something, so an element without a memo yields
// an empty object, which ElementToJson then leaves out. A new memo part needs its branch here and
// a matching one in MemoFromJson under the same name, or it is lost on the way through a document.
Json MemoToJson(const ElementMemo& memo)
{
    Json out = Json::object();
    if (memo.HasPolygon()) {
        // Slot 0 of the polygon lists is a placeholder, so the writing starts at slot 1. A square
        // with its closing point fills slots 1 to 5: five pairs are written, and the ring ends {0,
        // 5} become [5].
        Json coords = Json::array();
        for (std::size_t i = 1; i < memo.coords.size(); ++i)
            coords.push_back({memo.coords[i].x, memo.coords[i].y});
        out["coords"] = coords;
        // Skips the leading 0 of the ring ends and guards against a list that lacks even that,
        // where begin() + 1 would run past the end. The values are not shifted: they still name
        // slots, so 5 means the fifth written pair. The same goes for the arc indices below.
        out["ringEnds"] = std::vector<Int32>(memo.ringEnds.begin() + (memo.ringEnds.empty() ? 0 : 1), memo.ringEnds.end());
        Json arcs = Json::array();
        for (const API_PolyArc& arc : memo.arcs)
            arcs.push_back({{"begIndex", arc.begIndex}, {"endIndex", arc.endIndex}, {"arcAngle", arc.arcAngle}});
        if (!arcs.empty())
            out["arcs"] = arcs;
        // Unlike the other lists beside the polygon, the identifiers are written with slot 0
        // included. For five points there are six of them, and MemoFromJson insists on that count.
        if (!memo.vertexIds.empty())
            out["vertexIds"] = memo.vertexIds;
        // A size of 1 means the placeholder alone, which is the same as having no trims. The side
        // surfaces and the mesh heights below follow the same rule.
        if (memo.edgeTrims.size() > 1) {
            Json trims = Json::array();
            for (std::size_t i = 1; i < memo.edgeTrims.size(); ++i)
                trims.push_back({memo.edgeTrims[i].sideType, memo.edgeTrims[i].sideAngle});
            out["edgeTrims"] = trims;
        }
        if (memo.sideMaterials.size() > 1) {
            Json materials = Json::array();
            for (std::size_t i = 1; i < memo.sideMaterials.size(); ++i)
                materials.push_back({memo.sideMaterials[i].overridden, memo.sideMaterials[i].attributeIndex});
            out["sideMaterials"] = materials;
        }
    }
    if (memo.meshPolyZ.size() > 1)
        out["z"] = std::vector<double>(memo.meshPolyZ.begin() + 1, memo.meshPolyZ.end());
    // The level points have no placeholder slot and are written from index 0, with the vertex
    // identifier as the fourth number. Their line ends go along only when there are points, and
    // the reader looks for them only then.
    if (!memo.meshLevelCoords.empty()) {
        Json points = Json::array();
        for (const API_MeshLevelCoord& p : memo.meshLevelCoords)
            points.push_back({p.c.x, p.c.y, p.c.z, p.vertexID});
        out["levelCoords"] = points;
        out["levelEnds"] = memo.meshLevelEnds;
    }
    if (memo.textContent.has_value())
        out["text"] = GS::Utf16ToUtf8(*memo.textContent);
    if (!memo.paragraphs.empty()) {
        Json paragraphs = Json::array();
        for (const Paragraph& p : memo.paragraphs) {
            Json runs = Json::array();
            for (const API_RunType& r : p.runs)
                runs.push_back({{"from", r.from}, {"range", r.range}, {"pen", r.pen}, {"faceBits", r.faceBits},
                                {"font", r.font}, {"effectBits", r.effectBits}, {"size", r.size}});
            Json tabs = Json::array();
            for (const API_TabType& t : p.tabs)
                tabs.push_back({{"pos", t.pos}, {"type", t.type}});
            paragraphs.push_back({{"from", p.from}, {"range", p.range}, {"just", p.just}, {"tabs", tabs}, {"runs", runs},
                                  {"eolPositions", p.eolPositions}});
        }
        out["paragraphs"] = paragraphs;
    }
    if (!memo.picture.empty())
        out["picture"] = Base64Encode(memo.picture);
    if (!memo.drawingContent.is_null())
        out["drawing"] = memo.drawingContent;
    if (!memo.beamHoles.empty())
        out["beamHoles"] = RecordsToJson(memo.beamHoles, BeamHoleFields());
    if (memo.morphBody.has_value())
        out["morphBody"] = MorphBodyToJson(*memo.morphBody);
    if (!memo.morphMaterials.empty()) {
        Json materials = Json::array();
        for (const API_OverriddenAttribute& material : memo.morphMaterials)
            materials.push_back({{"overridden", material.overridden}, {"attributeIndex", material.attributeIndex}});
        out["morphMaterials"] = materials;
    }
    if (!memo.sectionMainCoords.empty())
        out["sectionMainCoords"] = CoordsToJson(memo.sectionMainCoords);
    if (!memo.sectionDepthCoords.empty())
        out["sectionDepthCoords"] = CoordsToJson(memo.sectionDepthCoords);
    if (!memo.intElevCoords.empty())
        out["intElevCoords"] = CoordsToJson(memo.intElevCoords);
    if (!memo.intElevSegments.empty()) {
        Json segments = Json::array();
        for (const API_InteriorElevationSegment& segment : memo.intElevSegments)
            segments.push_back({{"database", APIGuid2GSGuid(segment.databaseGuid).ToString().ToStdString()},
                                {"begC", {segment.begC.x, segment.begC.y}},
                                {"endC", {segment.endC.x, segment.endC.y}}});
        out["intElevSegments"] = segments;
    }
    // Gathers the parts by kind, each kind under its own member. Parts of one kind keep their
    // order among themselves, but how parts of different kinds were mixed in subElements is not
    // saved: after reading, they follow the order of the kind table.
    for (const SubElementKind& kind : SubElementKindTable()) {
        Json parts = Json::array();
        for (const API_Element& part : memo.subElements)
            if (part.header.typeID == kind.type)
                parts.push_back(SubElementToJson(part));
        if (!parts.empty())
            out[kind.memoMember] = std::move(parts);
    }
    if (!memo.parameters.empty())
        out["parameters"] = ParameterListToJson(memo.parameters);
    // A marker is a whole element with its own type and memo, so it goes through ElementToJson,
    // which comes back to this function for the marker's memo.
    if (!memo.markers.empty())
        out["marker"] = ElementToJson(memo.markers.front());
    if (!memo.segmentGrids.empty()) {
        Json grids = Json::array();
        for (const CurtainWallGrid& grid : memo.segmentGrids)
            grids.push_back(CurtainWallGridToJson(grid));
        out["cWallSegmentGrids"] = grids;
    }
    if (!memo.dimensionWitnesses.empty())
        out["witnesses"] = RecordsToJson(memo.dimensionWitnesses, DimensionWitnessFields());
    if (!memo.panelCells.empty()) {
        Json cells = Json::array();
        for (const CurtainWallPanelCells& panel : memo.panelCells) {
            Json outline = Json::array();
            for (const API_Coord& point : panel.outline)
                outline.push_back({point.x, point.y});
            cells.push_back({{"gridItems", panel.gridItems}, {"outline", outline}});
        }
        out["cWallPanelCells"] = cells;
    }
    return out;
}

// Expects an empty memo, since many parts are appended to what is already there. On failure the
// memo may be half filled, so the caller has to discard it; ElementFromJson does this by reading
// into a local element. The owner's head must already be complete, as the parts take their
// defaults and their owner from it.
bool MemoFromJson(const Json& in, const API_Elem_Head& owner, ElementMemo& memo, std::string& error)
{
    try {
        if (in.contains("coords")) {
            // Puts the placeholder slot back in front, so the first pair lands in slot 1 and the
            // ring ends and arc indices of the document fit without shifting. Ring ends, arcs,
            // identifiers, trims and side surfaces are looked at only when there are coordinates.
            memo.coords.assign(1, API_Coord{0, 0});
            for (const Json& c : in["coords"])
                memo.coords.push_back(API_Coord{c.at(0).get<double>(), c.at(1).get<double>()});
            memo.ringEnds.assign(1, 0);
            // Without ring ends the whole list is one ring that ends at the last slot: five pairs
            // make six slots and a ring end of 5. If the document states them, they are taken as
            // given.
            if (in.contains("ringEnds"))
                for (const Json& e : in["ringEnds"])
                    memo.ringEnds.push_back(e.get<Int32>());
            else
                memo.ringEnds.push_back(static_cast<Int32>(memo.coords.size() - 1));
            // Ring ends are used as positions in the coordinate list, so each must lie inside it.
            // With six slots 0 to 5 pass and 6 is refused. The leading 0 passes by itself, because
            // slot 0 is there even if the document lists no points.
            for (Int32 end : memo.ringEnds)
                if (end < 0 || static_cast<std::size_t>(end) >= memo.coords.size()) {
                    error = "a ring end points past the coordinates";
                    return false;
                }
            if (in.contains("arcs"))
                for (const Json& a : in["arcs"])
                    memo.arcs.push_back(API_PolyArc{a.at("begIndex").get<Int32>(), a.at("endIndex").get<Int32>(),
                                                    a.at("arcAngle").get<double>()});
            // The slot lists beside the polygon: the identifiers from slot 0, the others from 1.
            const std::size_t slots = memo.coords.size();
            // The saved identifiers include slot 0, so the list is taken over as it is and its
            // length compared with the slots: five points need six identifiers.
            if (in.contains("vertexIds")) {
                memo.vertexIds = in["vertexIds"].get<std::vector<UInt32>>();
                if (memo.vertexIds.size() != slots) {
                    error = "its vertex identifiers are not one per coordinate slot";
                    return false;
                }
            }
            if (in.contains("edgeTrims")) {
                memo.edgeTrims.assign(1, API_EdgeTrim{0, 0.0});
                for (const Json& t : in["edgeTrims"])
                    memo.edgeTrims.push_back(API_EdgeTrim{t.at(0).get<Int16>(), t.at(1).get<double>()});
            }
            if (in.contains("sideMaterials")) {
                memo.sideMaterials.assign(1, API_OverriddenAttribute{false, 0});
                for (const Json& m : in["sideMaterials"])
                    memo.sideMaterials.push_back(API_OverriddenAttribute{m.at(0).get<bool>(), m.at(1).get<API_AttributeIndex>()});
            }
            // Both lists had their placeholder added above, so five saved entries make six and
            // match the slots of five points. The test depends on the member being present, since
            // a list that was never given is empty and is not an error.
            if ((in.contains("edgeTrims") && memo.edgeTrims.size() != slots) ||
                (in.contains("sideMaterials") && memo.sideMaterials.size() != slots)) {
                error = "its edge trims or side surfaces are not one per coordinate";
                return false;
            }
        }
        // Stands outside the polygon branch, just as it is written outside it, and gets its own
        // placeholder, so the height at slot i belongs to the point at slot i.
        if (in.contains("z")) {
            memo.meshPolyZ.assign(1, 0.0);
            for (const Json& z : in["z"])
                memo.meshPolyZ.push_back(z.get<double>());
        }
        if (in.contains("levelCoords")) {
            for (const Json& p : in["levelCoords"])
                memo.meshLevelCoords.push_back(API_MeshLevelCoord{
                    API_Coord3D{p.at(0).get<double>(), p.at(1).get<double>(), p.at(2).get<double>()}, p.at(3).get<Int32>()});
            memo.meshLevelEnds = in.value("levelEnds", std::vector<Int32>{});
        }
        if (in.contains("text"))
            memo.textContent = GS::Utf8ToUtf16(in["text"].get<std::string>());
        if (in.contains("paragraphs")) {
            // Every paragraph member may be missing and then takes a zero or an empty list. The
            // type of each default also fixes the type the number is read as, so pen, font and bit
            // fields use the record's narrow types.
            for (const Json& p : in["paragraphs"]) {
                Paragraph paragraph;
                paragraph.from = p.value("from", 0);
                paragraph.range = p.value("range", 0);
                paragraph.just = p.value("just", 0);
                for (const Json& t : p.value("tabs", Json::array()))
                    paragraph.tabs.push_back(API_TabType{t.value("pos", 0.0), t.value("type", 0)});
                for (const Json& r : p.value("runs", Json::array()))
                    paragraph.runs.push_back(API_RunType{r.value("from", 0), r.value("range", 0), r.value("pen", Int16(0)),
                                                         r.value("faceBits", UInt16(0)), r.value("font", Int16(0)),
                                                         r.value("effectBits", UInt16(0)), r.value("size", 0.0)});
                paragraph.eolPositions = p.value("eolPositions", std::vector<Int32>{});
                memo.paragraphs.push_back(std::move(paragraph));
            }
        }
        if (in.contains("picture") && !Base64Decode(in["picture"].get<std::string>(), memo.picture)) {
            error = "the picture is not base64";
            return false;
        }
        // Leads back into ElementFromJson for every drawn element, so a fault deep inside a
        // drawing is reported through each level above it.
        if (in.contains("drawing") && !DrawingContentFromJson(in["drawing"], memo.drawingContent, error))
            return false;
        if (in.contains("beamHoles") && !RecordsFromJson(in["beamHoles"], BeamHoleFields(), "beam holes", memo.beamHoles, error))
            return false;
        if (in.contains("witnesses") &&
            !RecordsFromJson(in["witnesses"], DimensionWitnessFields(), "witnesses", memo.dimensionWitnesses, error))
            return false;
        if (in.contains("morphBody") && !MorphBodyFromJson(in["morphBody"], memo.morphBody, error))
            return false;
        if (in.contains("morphMaterials"))
            for (const Json& material : in["morphMaterials"])
                memo.morphMaterials.push_back(
                    API_OverriddenAttribute{material.value("overridden", false), material.value("attributeIndex", API_AttributeIndex(0))});
        if (in.contains("sectionMainCoords"))
            memo.sectionMainCoords = CoordsFromJson(in["sectionMainCoords"]);
        if (in.contains("sectionDepthCoords"))
            memo.sectionDepthCoords = CoordsFromJson(in["sectionDepthCoords"]);
        if (in.contains("intElevCoords"))
            memo.intElevCoords = CoordsFromJson(in["intElevCoords"]);
        if (in.contains("intElevSegments") && !IntElevSegmentsFromJson(in["intElevSegments"], memo.intElevSegments, error))
            return false;
        // Goes through the same kind table as the writer, so every member it can write is looked
        // for here. All kinds end up in one list, told apart afterwards by the type in each part's
        // head.
        for (const SubElementKind& kind : SubElementKindTable())
            if (in.contains(kind.memoMember) && !SubElementsFromJson(in[kind.memoMember], kind, owner, memo.subElements, error))
                return false;
        if (in.contains("parameters") && !ParameterListFromJson(in["parameters"], memo.parameters, error))
            return false;
        if (in.contains("marker")) {
            // The marker is read into its own element with its own message, which is then put
            // behind "its marker". A marker that cannot be read fails the whole memo.
            Element marker;
            std::string why;
            if (!ElementFromJson(in["marker"], marker, why)) {
                error = "its marker " + why;
                return false;
            }
            // The identifier in the document is dropped, so a marker in memory has none of its own
            // after reading, even if the text gave one.
            marker.record.header.guid = APINULLGuid;
            memo.markers.push_back(std::move(marker));
        }
        for (const Json& grid : in.value("cWallSegmentGrids", Json::array()))
            memo.segmentGrids.push_back(CurtainWallGridFromJson(grid));
        for (const Json& panel : in.value("cWallPanelCells", Json::array())) {
            CurtainWallPanelCells cells;
            cells.gridItems = panel.value("gridItems", std::vector<UInt64>{});
            for (const Json& point : panel.value("outline", Json::array()))
                cells.outline.push_back(API_Coord{point.at(0).get<double>(), point.at(1).get<double>()});
            memo.panelCells.push_back(std::move(cells));
        }
    } catch (const Json::exception& exception) {
        // Errors of the JSON library, such as a missing required member or a text where a number
        // belongs, are caught first, because the wider handler below would take them as well.
        // Thanks to these two handlers the helpers above may use throwing access and need no check
        // for each member.
        error = "its memo is malformed: " + PlainJsonError(exception);
        return false;
    } catch (const std::exception& exception) {
        error = std::string("its memo is malformed: ") + exception.what();
        return false;
    }
    return true;
}

}  // namespace

// Looks through the library names first and uses the indexed table only for numbers it can hold.
// Zero, negative and too large numbers give "Unknown" rather than reading outside the table.
const char* ElementTypeName(API_ElemTypeID type)
{
    for (const auto& [libraryType, name] : kLibraryTypeNames)
        if (type == libraryType)
            return name;
    return type >= 1 && type <= API_LastElemType ? kTypeNames[type] : "Unknown";
}

const std::vector<SubElementKind>& SubElementKinds()
{
    return SubElementKindTable();
}

// Finds the kind by type number through a table built on the first call, with null for types that
// are no part. The table has API_LastElemType + 1 slots so that the last type itself fits, and the
// range test comes before the indexing, so any number may be asked for. The pointers stay valid
// because they lead into a static list.
const SubElementKind* FindSubElementKind(API_ElemTypeID type)
{
    static const std::array<const SubElementKind*, API_LastElemType + 1> byType = [] {
        std::array<const SubElementKind*, API_LastElemType + 1> table{};
        for (const SubElementKind& kind : SubElementKindTable())
            table[static_cast<std::size_t>(kind.type)] = &kind;
        return table;
    }();
    return type >= 0 && type <= API_LastElemType ? byType[static_cast<std::size_t>(type)] : nullptr;
}

// Windows and doors are both read through the record's window member, objects and lamps through
// its object member. A null identifier means the element belongs to none: either its type has no
// owner, or it is an object or lamp that stands by itself.
API_Guid OwnerOf(const API_Element& record)
{
    switch (record.header.typeID) {
        case API_WindowID:
        case API_DoorID: return record.window.openingBase.owner;
        case API_SkylightID: return record.skylight.owner;
        case API_OpeningID: return record.opening.owner;
        case API_ObjectID:
        case API_LampID: return record.object.owner;
        default: return IsSubElementType(record.header.typeID) ? record.subElement.owner : APINULLGuid;
    }
}

// Narrower than having an owner: windows, doors, skylights and openings have one in OwnerOf but
// are not dependent here. Parts always are, while an object or lamp is so only if its owner is
// set, which is why this needs the record and not just the type.
bool IsDependentElement(const API_Element& record)
{
    switch (record.header.typeID) {
        case API_ObjectID:
        case API_LampID: return record.object.owner != APINULLGuid;
        default: return IsSubElementType(record.header.typeID);
    }
}

// Judges by type alone and says nothing about whether a particular element has room for an
// opening. A curtain wall is not among the hosts, although it counts as a model element below.
bool CanHostOpening(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID:
        case API_SlabID:
        case API_RoofID:
        case API_ShellID:
        case API_MeshID:
        case API_BeamID:
        case API_ColumnID: return true;
        default: return false;
    }
}

// Parts are not listed but fall to the default branch, so a new kind of part needs no change here.
// A new whole element type does: until it is listed, it counts as not belonging to the model.
bool IsModelElementType(API_ElemTypeID type)
{
    switch (type) {
        case API_WallID:
        case API_ColumnID:
        case API_BeamID:
        case API_WindowID:
        case API_DoorID:
        case API_ObjectID:
        case API_LampID:
        case API_SlabID:
        case API_RoofID:
        case API_MeshID:
        case API_ZoneID:
        case API_CurtainWallID:
        case API_ShellID:
        case API_SkylightID:
        case API_MorphID:
        case API_StairID:
        case API_RailingID:
        case API_OpeningID: return true;
        default: return IsSubElementType(type);
    }
}

// The reverse of ElementTypeName, with case and spelling compared exactly. The search starts at 1,
// so slot 0 is never matched and cannot turn into a type number. An unknown name gives
// API_ZombieElemID, which has no field table, so ElementFromJson then refuses it.
API_ElemTypeID ElementTypeFromName(const std::string& name)
{
    for (Int32 type = 1; type <= API_LastElemType; ++type)
        if (name == kTypeNames[type])
            return static_cast<API_ElemTypeID>(type);
    for (const auto& [libraryType, libraryName] : kLibraryTypeNames)
        if (name == libraryName)
            return libraryType;
    return API_ZombieElemID;
}

// True for the types that have a field table, including MEP elements with their empty one. Parts
// answer false, since they are read through their owner's memo and never as elements of their own.
bool IsSupportedElementType(API_ElemTypeID type)
{
    return TypeFields().count(type) != 0;
}

// Returns the place in the record where the counts of the memo polygon belong, pointing into the
// record passed in, or null if the type has no such counts. A stair's polygon is its base line,
// and details and worksheets share one record. A type left out here would keep zero counts after
// reading, even with a polygon in its memo.
API_Polygon* PolygonCountsOf(API_Element& record)
{
    switch (record.header.typeID) {
        case API_SlabID: return &record.slab.poly;
        case API_RoofID: return &record.roof.poly;
        case API_ZoneID: return &record.zone.poly;
        case API_MeshID: return &record.mesh.poly;
        case API_HatchID: return &record.hatch.poly;
        case API_DrawingID: return &record.drawing.poly;
        case API_WallID: return &record.wall.poly;
        case API_PolyLineID: return &record.polyLine.poly;
        case API_StairID: return &record.stair.baseLine;
        case API_DetailID:
        case API_WorksheetID: return &record.detail.poly;
        default: return nullptr;
    }
}

// Writes the type by name rather than by number, then the head, then the type's own fields, all
// into one flat object. A type without a field table still gets its head and memo, although
// ElementFromJson would not take such a document back. Identifier text, MEP part, database and
// memo appear only when they hold something.
Json ElementToJson(const Element& element)
{
    Json out = Json::object();
    out["type"] = ElementTypeName(element.record.header.typeID);
    WriteFields(&element.record, HeadFields(), out);
    const auto fields = TypeFields().find(element.record.header.typeID);
    if (fields != TypeFields().end())
        WriteFields(&element.record, fields->second, out);
    if (!element.elementId.empty())
        out["elementId"] = element.elementId;
    if (element.mep)
        out["mep"] = MEPElementToJson(*element.mep);
    if (element.database != APINULLGuid)
        out["database"] = APIGuid2GSGuid(element.database).ToString().ToStdString();
    Json memo = MemoToJson(element.memo);
    if (!memo.empty())
        out["memo"] = memo;
    return out;
}

// Error texts are written to follow a subject the caller supplies, for instance "element 3 of its
// drawing content" and then "is not an object". Keep new messages in that form. The element passed
// in changes only on success, by the move at the end.
bool ElementFromJson(const Json& document, Element& element, std::string& error)
{
    if (!document.is_object()) {
        error = "is not an object";
        return false;
    }
    const std::string typeName = document.value("type", std::string());
    const API_ElemTypeID type = ElementTypeFromName(typeName);
    // Asked before the test for supported types, because parts have no entry in TypeFields either
    // and would otherwise get the less helpful message that the host keeps no records of them.
    if (IsSubElementType(type)) {
        error = "is a part (\"" + typeName + "\"), which its owner's memo holds";
        return false;
    }
    if (!IsSupportedElementType(type)) {
        error = "has the type \"" + typeName + "\", which this host keeps no records of";
        return false;
    }
    Element result;
    // Fields missing from the document keep the zeros set here. The type goes in next, because
    // both the memo's parts and the later count rules go by the head.
    ZeroFill(result.record);
    result.record.header.typeID = type;
    // The test above has made sure that the type has a table, so at() finds its entry.
    if (!ReadFields(document, HeadFields(), &result.record, error) ||
        !ReadFields(document, TypeFields().at(type), &result.record, error))
        return false;
    if (document.contains("elementId")) {
        if (!document["elementId"].is_string()) {
            error = "member \"elementId\" is not a text";
            return false;
        }
        result.elementId = document["elementId"].get<std::string>();
    }
    // Every MEP element has its MEP part, one the file leaves out describes it as of no kind.
    if (type == API_ExternalElemID) {
        // The MEP part is created before the document is asked for one, so code that handles an
        // MEP element after loading can count on it being there. For any other type a given "mep"
        // is an error rather than being ignored.
        result.mep.emplace();
        if (document.contains("mep") && !MEPElementFromJson(document["mep"], *result.mep, error))
            return false;
    } else if (document.contains("mep")) {
        error = "has \"mep\", which only MEP elements (\"ExternalElem\") have";
        return false;
    }
    if (document.contains("database")) {
        GS::Guid database;
        if (!document["database"].is_string() || !database.ConvertFromString(document["database"].get<std::string>().c_str())) {
            error = "member \"database\" is not an identifier";
            return false;
        }
        result.database = GSGuid2APIGuid(database);
    }
    // Comes after the head has been read: parts copy the story, layer and draw index from it and
    // take its identifier as their owner.
    if (document.contains("memo") && !MemoFromJson(document["memo"], result.record.header, result.memo, error))
        return false;
    // The record's polygon counts always describe its memo.
    if (API_Polygon* poly = PolygonCountsOf(result.record)) {
        // Placeholder slots are not counted. A square with its closing point has six coordinate
        // slots and the ring ends {0, 5}, which gives nCoords = 5 and nSubPolys = 1. Arcs have no
        // placeholder and are counted as they are. Counts in the document play no part.
        poly->nCoords = result.memo.HasPolygon() ? static_cast<Int32>(result.memo.coords.size() - 1) : 0;
        poly->nSubPolys = result.memo.HasPolygon() ? static_cast<Int32>(result.memo.ringEnds.size() - 1) : 0;
        poly->nArcs = static_cast<Int32>(result.memo.arcs.size());
    }
    // A section's and an interior elevation's point counts, too.
    if (type == API_CutPlaneID) {
        // These point lists have no placeholder slot, so their full size is the count.
        result.record.cutPlane.nMainCoords = static_cast<Int32>(result.memo.sectionMainCoords.size());
        result.record.cutPlane.nDepthCoords = static_cast<Int32>(result.memo.sectionDepthCoords.size());
    }
    if (type == API_InteriorElevationID)
        result.record.interiorElevation.nCoords = static_cast<Int32>(result.memo.intElevCoords.size());
    // A spline keeps its points in the memo polygon but only a plain point count in its record, so
    // PolygonCountsOf does not cover it; slot 0 is taken off here in the same way.
    if (type == API_SplineID)
        result.record.spline.nCoords = result.memo.HasPolygon() ? static_cast<Int32>(result.memo.coords.size() - 1) : 0;
    if (type == API_DimensionID)
        result.record.dimension.nDimElem = static_cast<Int32>(result.memo.dimensionWitnesses.size());
    if (type == API_MeshID) {
        // Two counts for the level lines: all their points together, and the number of lines,
        // which is the number of line ends.
        result.record.mesh.levelLines.nCoords = static_cast<Int32>(result.memo.meshLevelCoords.size());
        result.record.mesh.levelLines.nSubLines = static_cast<Int32>(result.memo.meshLevelEnds.size());
    }
    // Worked out afresh from what was read, as the document has no member for it. The viewpoint
    // parts are added in the next statement.
    result.record.header.hasMemo = result.memo.HasPolygon() || result.memo.textContent.has_value() || !result.memo.picture.empty() ||
                                   !result.memo.drawingContent.is_null() || !result.memo.beamHoles.empty() ||
                                   !result.memo.subElements.empty() || result.memo.morphBody.has_value() ||
                                   !result.memo.dimensionWitnesses.empty() || !result.memo.markers.empty();
    result.record.header.hasMemo = result.record.header.hasMemo || result.memo.HasViewpointParts();
    // The single place where the caller's element is written, after every check has passed.
    element = std::move(result);
    return true;
}

// Reads each entry as a full element and writes it out again, so what is stored has the shape this
// host's own writer gives it and not the wording of the input. A drawn element may itself have a
// memo with a drawing, which leads back here. The content is replaced only when all entries are
// good, and messages count the entries from 1.
bool DrawingContentFromJson(const Json& in, Json& content, std::string& error)
{
    if (!in.is_array()) {
        error = "its drawing content is not a list of elements";
        return false;
    }
    Json result = Json::array();
    for (std::size_t i = 0; i < in.size(); ++i) {
        Element drawn;
        std::string why;
        if (!ElementFromJson(in[i], drawn, why)) {
            error = "element " + std::to_string(i + 1) + " of its drawing content " + why;
            return false;
        }
        result.push_back(ElementToJson(drawn));
    }
    content = std::move(result);
    return true;
}

// Gives -1 for types whose library index is not looked up here, so a caller has to test for that
// before using the number as an index.
Int32 LibraryIndexOf(const API_Element& record)
{
    switch (record.header.typeID) {
        case API_WindowID:
        case API_DoorID: return record.window.openingBase.libInd;
        case API_ObjectID:
        case API_LampID: return record.object.libInd;
        default: return -1;
    }
}

// Returns a pointer into the given record, so writing through it changes the element, and it is
// valid only as long as the record is. With a set it is the width, otherwise the height; for
// objects and lamps the two sizes are held in xRatio and yRatio. Null means the type has no such
// size, and callers must check for it.
double* LibraryPartSizeField(API_Element& record, bool a)
{
    switch (record.header.typeID) {
        case API_WindowID:
        case API_DoorID: return a ? &record.window.openingBase.width : &record.window.openingBase.height;
        case API_ObjectID:
        case API_LampID: return a ? &record.object.xRatio : &record.object.yRatio;
        case API_SkylightID: return a ? &record.skylight.width : &record.skylight.height;
        default: return nullptr;
    }
}

}  // namespace HostModel

// Creating walls, beams, columns and stairs, of the group "Element Commands": each item's members
// written into the tool's defaults (or its favourite's settings) by the creation framework.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

#include "GSRoot/MemoryHandles.hpp"

namespace {

// A schema fragment without a trailing comma: it is inserted as the first entry under "properties"
// of the four creation schemas, and the text after it begins with the comma.
constexpr const char* kFavoriteNameSchema = R"("favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";

// The two points of a wall or beam item, or the error object for the first one missing.
std::optional<GS::ObjectState> CheckBeginAndEnd(const GS::ObjectState& item)
{
    // Only presence is tested, not the type or content of the point. An item that lacks both
    // points is answered with the error for the begin point. An empty result means that the caller
    // may go on.
    if (item.GetValue("begCoordinate") == nullptr)
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'begCoordinate' parameter.");
    if (item.GetValue("endCoordinate") == nullptr)
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'endCoordinate' parameter.");
    return std::nullopt;
}

// The result of Get is ignored, so the caller has to know that the member is there: the wall and
// beam code calls CheckBeginAndEnd first. Without the member an empty object would go to the
// coordinate reader.
API_Coord CoordinateMember(const GS::ObjectState& item, const char* member)
{
    GS::ObjectState coordinate;
    item.Get(member, coordinate);
    return Get2DCoordinateFromObjectState(coordinate);
}

// For values that must be written in any case. Where an absent member should keep what the
// defaults or the favourite hold, the code calls GetOptionalDouble on the field itself instead.
double NumberOrZero(const GS::ObjectState& item, const char* member)
{
    double value = 0.0;
    GetOptionalDouble(item, member, value);
    return value;
}

// Shared by the beam's "anchorPoint" and the column's "coreAnchor", whose values are both
// translated by GetAnchorPointFromNameOrCenter. A name added here has to be known to that function
// too.
constexpr const char* kAnchorEnum = R"("enum": [
                            "TopLeft",
                            "TopCenter",
                            "TopRight",
                            "MiddleLeft",
                            "Center",
                            "MiddleRight",
                            "BottomLeft",
                            "BottomCenter",
                            "BottomRight"
                        ])";

// The item's cross section written into every segment of the defaults' memo. An identifier
// that names no attribute fails the item rather than giving the host the index -1.
template <typename Segment>
std::optional<GS::ObjectState> ApplySectionToDefaultSegments(Segment** segments, const GS::ObjectState& item, bool column)
{
    // One template serves beam and column segments, since both hold the section in
    // assemblySegmentData; the flag tells the reader and the writer which of the two it is.
    SegmentSection section;
    // With nothing read for the section, or no segments in the memo, the item is not an error: it
    // goes on with the section its defaults have.
    if (!ReadSegmentSection(item, column, section) || segments == nullptr)
        return std::nullopt;
    // Tested before the loop, so that a section with an unresolved identifier leaves every segment
    // as it was.
    if (!section.notFound.IsEmpty())
        return CreateErrorResponse(APIERR_NOTFOUND, section.notFound);
    // The memo's handle carries no count of its own, so the count comes from its size in bytes: a
    // block of three times sizeof(Segment) gives 3. This holds only while Segment is the very type
    // stored in the handle. The size of the type is cast to the signed GSSize so that both
    // operands have the same signedness.
    const auto count = static_cast<USize>(BMGetHandleSize(reinterpret_cast<GSConstHandle>(segments)) / static_cast<GSSize>(sizeof(Segment)));
    // The item has one section for the whole element, so a favourite with several differing
    // segments gets the given values in each of them.
    for (USize i = 0; i < count; ++i)
        ApplySegmentSection(section, column, (*segments)[i].assemblySegmentData);
    return std::nullopt;
}

// The memo's handles have different item types, so the parameter accepts a pointer to a pointer of
// any type, by reference, because the memo's own field has to be changed.
void KillMemoHandle(auto**& handle)
{
    // BMKillHandle wants the address of a GSHandle, so it works on this copy. It cannot reset the
    // memo's field, which would keep pointing to freed memory without the assignment at the end. A
    // null handle is left alone, so calling this twice does no harm.
    GSHandle raw = reinterpret_cast<GSHandle>(handle);
    if (raw != nullptr)
        BMKillHandle(&raw);
    handle = nullptr;
}

// Allocates a host memory handle for the given number of items and returns null when the host has
// no memory. Ownership passes to the caller, which here stores the handle in the memo.
template <typename T>
T** AllocateItems(std::size_t count)
{
    // ALLOCATE_CLEAR fills the block with zeros; the stair code relies on it for the coordinate at
    // index 0, which it never writes. A count of 0 asks for a handle with no items.
    return reinterpret_cast<T**>(BMAllocateHandle(static_cast<GSSize>(count * sizeof(T)), ALLOCATE_CLEAR, 0));
}

}  // namespace

// ---- walls

CreateWallsCommand::CreateWallsCommand() : CreateElementsCommandBase("CreateWalls", API_WallID, "wallsData") {}

GS::Optional<GS::UniString> CreateWallsCommand::GetInputSchema() const
{
    // The text is assembled from pieces because the favourite member is shared. The first piece
    // has to be a GS::UniString: two plain character pointers cannot be added in C++.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "wallsData": {
            "type": "array",
            "description": "Array of data to create Walls.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Wall.",
                "properties": {
                    )") + kFavoriteNameSchema + R"(,
                    "begCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The begin point of the wall's reference line."
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The end point of the wall's reference line."
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Story index (as returned by GetStories). When provided, zCoordinate is interpreted as bottomOffset relative to the floor. Takes priority over zCoordinate for floor assignment."
                    },
                    "zCoordinate": {
                        "type": "number",
                        "description": "Absolute Z when floorIndex is absent; bottomOffset relative to the floor when floorIndex is provided."
                    },
                    "height": {
                        "type": "number",
                        "description": "The height of the wall.",
                        "exclusiveMinimum": 0.0
                    },
                    "thickness": {
                        "type": "number",
                        "description": "The thickness of the wall.",
                        "exclusiveMinimum": 0.0
                    },
                    "offset": {
                        "type": "number",
                        "description": "The offset of the wall from its reference line."
                    },
                    "arcAngle": {
                        "type": "number",
                        "description": "Arc angle in radians; non-zero creates a curved wall (begCoordinate/endCoordinate are the chord endpoints)."
                    },
                    "referenceLineLocation": {
                        "type": "string",
                        "description": "The location of the wall's reference line.",
                        "enum": [
                            "Outside",
                            "Center",
                            "Inside",
                            "CoreOutside",
                            "CoreCenter",
                            "CoreInside"
                        ]
                    },
                    "structureType": {
                        "type": "string",
                        "description": "The structure of the wall.",
                        "enum": [
                            "Basic",
                            "Composite",
                            "Profile"
                        ]
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "The building material of a basic wall."
                    },
                    "compositeId": {
                        "$ref": "#/AttributeId",
                        "description": "The composite of a composite wall."
                    },
                    "profileId": {
                        "$ref": "#/AttributeId",
                        "description": "The profile of a profiled wall."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "begCoordinate",
                    "endCoordinate",
                    "height",
                    "thickness"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "wallsData"
    ]
})";
}

// The reference line, structure, offset, geometry and top link get the fixed values a plain new
// wall has only where neither the item nor its favourite gives them: a favourite's settings are
// kept unless the item names the field.
std::optional<GS::ObjectState> CreateWallsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& /*memo*/,
                                                                             const StoryMap& stories, const GS::ObjectState& item) const
{
    // Returning the error object fails the item, and an empty result means success. The checks of
    // the two points come before the first write to the element.
    if (std::optional<GS::ObjectState> missing = CheckBeginAndEnd(item))
        return missing;
    const API_Coord begin = CoordinateMember(item, "begCoordinate");
    const API_Coord end = CoordinateMember(item, "endCoordinate");
    // Only the plan positions are compared, as the wall has a single elevation. Equal points are
    // refused for a curved wall as well, since a chord without length leaves the arc undefined.
    if (IsSame2DCoordinate(begin, end))
        return CreateErrorResponse(APIERR_BADPARS, "Zero-length wall: 'begCoordinate' and 'endCoordinate' are identical.");
    // Read once and used in two ways further down: as an offset from the given floor or as an
    // absolute elevation. An absent member counts as 0 in both.
    const double z = NumberOrZero(item, "zCoordinate");
    // This depends only on whether the item names a favourite. It decides below whether an absent
    // member keeps the present setting or is replaced by a fixed value.
    const bool fromFavorite = !GetFavoriteName(item).IsEmpty();

    API_WallType& wall = element.wall;
    // Without this the type set in the tool's defaults would decide the shape of a wall created
    // without a favourite.
    if (!fromFavorite)
        wall.type = 0;
    wall.begC = begin;
    wall.endC = end;
    // An absent angle keeps the one of the defaults or the favourite; there is no fixed value for
    // it.
    GetOptionalDouble(item, "arcAngle", wall.angle);
    // A given height overrides a favourite's linked top; without one the favourite's height and
    // top link stay.
    if (item.Contains("height") || !fromFavorite) {
        // Height and top link are written together, because a top that stays linked to a story
        // would compete with the given height. With a favourite whose top is linked and a height
        // of 3.0, the wall gets 3.0 and relativeTopStory 0. The zero of NumberOrZero can arise
        // only without a favourite, and the schema rules it out by requiring the member.
        wall.height = NumberOrZero(item, "height");
        wall.relativeTopStory = 0;
    }
    // Unlike the height, this is written with a favourite too, so the favourite's thickness does
    // not carry over. The schema requires the member.
    wall.thickness = NumberOrZero(item, "thickness");

    GS::UniString referenceLine;
    // A given name wins over everything, a favourite's location stays when no name is given, and
    // otherwise the wall gets 1, the same value that is handed to the name lookup.
    if (item.Get("referenceLineLocation", referenceLine))
        wall.referenceLineLocation = GetWallReferenceLineFromName(referenceLine, 1);
    else if (!fromFavorite)
        wall.referenceLineLocation = 1;
    // These resets must stay ahead of the reading of "offset" and of ApplyWallStructure, since
    // after them they would wipe out what the item asked for.
    if (!fromFavorite) {
        wall.modelElemStructureType = 0;
        wall.offset = 0.0;
    }
    // With a favourite, an item without this member keeps the favourite's offset; without one it
    // keeps the 0.0 just written.
    GetOptionalDouble(item, "offset", wall.offset);

    Int32 floorIndex = 0;
    // The presence of "floorIndex" changes the meaning of z. With floorIndex 2 and zCoordinate 0.5
    // the wall stands on story 2 with a bottom offset of 0.5; without floorIndex, 0.5 is an
    // absolute elevation, and the story and the offset are both derived from it.
    if (item.Get("floorIndex", floorIndex)) {
        // The story index in the element header is a 16-bit number, hence the cast from the 32-bit
        // value read from the item.
        element.header.floorInd = static_cast<Int16>(floorIndex);
        wall.bottomOffset = z;
    } else {
        // Story and offset come from the same lookup and belong together: taking one without the
        // other would move the wall to another elevation.
        const auto [story, offset] = FindStoryByElevation(z, stories);
        element.header.floorInd = story;
        wall.bottomOffset = offset;
    }

    // ApplyWallStructure requires this output, but nothing here depends on it, as the new wall is
    // created whether or not the structure was altered.
    bool changed = false;
    // An empty text means success; any other text becomes the message of the failed item. The call
    // comes after the reset of the structure type, so a structure given in the item has the last
    // word.
    if (GS::UniString error = ApplyWallStructure(wall, nullptr, item, changed); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);
    return std::nullopt;
}

// ---- beams

CreateBeamsCommand::CreateBeamsCommand() : CreateElementsCommandBase("CreateBeams", API_BeamID, "beamsData") {}

GS::Optional<GS::UniString> CreateBeamsCommand::GetInputSchema() const
{
    // The width, height, link, material and profile members are not read one by one in
    // FillElementFromParameters; they reach the segments through ApplySectionToDefaultSegments.
    // The "enum" fragment for the anchor follows a comma in the text before it.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "beamsData": {
            "type": "array",
            "description": "Array of data to create Beams.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Beam.",
                "properties": {
                    )") + kFavoriteNameSchema + R"(,
                    "begCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The begin point of the beam."
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D",
                        "description": "The end point of the beam."
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from zCoordinate."
                    },
                    "zCoordinate": {
                        "type": "number",
                        "description": "The elevation of the beam."
                    },
                    "offset": {
                        "type": "number",
                        "description": "The offset of the beam."
                    },
                    "slantAngle": {
                        "type": "number",
                        "description": "Slant angle in radians. A non-zero value also switches the beam to slanted, unless isSlanted is given explicitly."
                    },
                    "isSlanted": {
                        "type": "boolean",
                        "description": "Optional explicit slanted state. By default it is derived from slantAngle."
                    },
                    "profileAngle": {
                        "type": "number",
                        "description": "Rotation angle of the profile around the beam's center line, in radians."
                    },
                    "arcAngle": {
                        "type": "number",
                        "description": "The horizontal curve angle of the beam, in radians."
                    },
                    "verticalCurveHeight": {
                        "type": "number",
                        "description": "The vertical curve height of the beam."
                    },
                    "width": {
                        "type": "number",
                        "description": "Cross section width of the beam. Applied to all segments.",
                        "exclusiveMinimum": 0.0
                    },
                    "height": {
                        "type": "number",
                        "description": "Cross section height of the beam. Applied to all segments.",
                        "exclusiveMinimum": 0.0
                    },
                    "anchorPoint": {
                        "type": "string",
                        "description": "The anchor point of the beam's cross section on a 3x3 grid.",
                        )" + kAnchorEnum + R"(
                    },
                    "isWidthAndHeightLinked": {
                        "type": "boolean",
                        "description": "When true (the default), Archicad keeps width and height equal and setting one changes the other - set to false to give width/height independent values. Applied to all segments."
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "Cross section building material. Applied to all segments."
                    },
                    "profileId": {
                        "$ref": "#/AttributeId",
                        "description": "Switches the cross section to this custom profile. Applied to all segments."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "begCoordinate",
                    "endCoordinate",
                    "zCoordinate"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "beamsData"
    ]
})";
}

// Unlike the wall, the beam gets no fixed values for absent members: apart from the points, the
// story and the level, a field the item does not name keeps the setting of the defaults or the
// favourite.
std::optional<GS::ObjectState> CreateBeamsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                             const StoryMap& stories, const GS::ObjectState& item) const
{
    // Has to come first, because CoordinateMember below does not report a missing point.
    if (std::optional<GS::ObjectState> missing = CheckBeginAndEnd(item))
        return missing;
    API_BeamType& beam = element.beam;
    beam.begC = CoordinateMember(item, "begCoordinate");
    beam.endC = CoordinateMember(item, "endCoordinate");
    // The item goes along with the name of its floor member, so that a given "floorIndex" can be
    // taken into account; otherwise the story is derived from the elevation. An absent
    // "zCoordinate" counts as 0.
    const auto [story, level] = GetFloorIndexAndOffset(item, "floorIndex", NumberOrZero(item, "zCoordinate"), stories);
    element.header.floorInd = story;
    // A beam keeps its elevation relative to the story in level, where walls, columns and stairs
    // use bottomOffset.
    beam.level = level;

    GetOptionalDouble(item, "offset", beam.offset);
    // The slanted state follows the angle only when the item gives one. An angle of 0.3 turns it
    // on and an angle of 0 turns it off, even for a slanted favourite; without the member the
    // state stays as it was.
    if (GetOptionalDouble(item, "slantAngle", beam.slantAngle))
        beam.isSlanted = beam.slantAngle != 0.0;
    // Must follow the derivation above, which would otherwise overwrite the explicit value. With
    // slantAngle 0.3 and isSlanted false the beam is not slanted, yet slantAngle still holds 0.3.
    item.Get("isSlanted", beam.isSlanted);
    GetOptionalDouble(item, "profileAngle", beam.profileAngle);
    GetOptionalDouble(item, "arcAngle", beam.arcAngle);
    GetOptionalDouble(item, "verticalCurveHeight", beam.verticalCurveHeight);
    GS::UniString anchor;
    // An absent anchor keeps the present one; the fallback to the centre that the function's name
    // speaks of can only concern a name that was given.
    if (item.Get("anchorPoint", anchor))
        beam.anchorPoint = GetAnchorPointFromNameOrCenter(anchor);
    // The segments are those the memo already holds from the defaults or the favourite; none are
    // added here. The outcome of this step is the outcome of the whole item.
    return ApplySectionToDefaultSegments(memo.beamSegments, item, false);
}

// ---- columns

CreateColumnsCommand::CreateColumnsCommand() : CreateElementsCommandBase("CreateColumns", API_ColumnID, "columnsData") {}

GS::Optional<GS::UniString> CreateColumnsCommand::GetInputSchema() const
{
    // Only "coordinates" is required. The second side of the section is called "depth" here
    // because "height" already means the length of the column, while in the beam schema "height"
    // is the side of the section.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "columnsData": {
            "type": "array",
            "description": "Array of data to create Columns.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Column.",
                "properties": {
                    )") + kFavoriteNameSchema + R"(,
                    "coordinates": {
                        "type": "object",
                        "description": "3D coordinate.",
                        "properties": {
                            "x": {
                                "type": "number",
                                "description": "X value of the coordinate."
                            },
                            "y": {
                                "type": "number",
                                "description": "Y value of the coordinate."
                            },
                            "z": {
                                "type": "number",
                                "description": "Z value of the coordinate."
                            }
                        },
                        "additionalProperties": false,
                        "required": [
                            "x",
                            "y",
                            "z"
                        ]
                    },
                    "height": {
                        "type": "number",
                        "description": "Optional column height.",
                        "exclusiveMinimum": 0.0
                    },
                    "axisRotationAngle": {
                        "type": "number",
                        "description": "Optional column rotation angle in radians."
                    },
                    "width": {
                        "type": "number",
                        "description": "Cross section width of the column. Applied to all segments.",
                        "exclusiveMinimum": 0.0
                    },
                    "depth": {
                        "type": "number",
                        "description": "Cross section depth (height) of the column. Applied to all segments. Only effective for rectangular columns.",
                        "exclusiveMinimum": 0.0
                    },
                    "coreAnchor": {
                        "type": "string",
                        "description": "Optional anchor point of the column core on a 3x3 grid.",
                        )" + kAnchorEnum + R"(
                    },
                    "circleBased": {
                        "type": "boolean",
                        "description": "True for a round column cross section, false for rectangular. Ignored if profileId is also given. Applied to all segments."
                    },
                    "isWidthAndHeightLinked": {
                        "type": "boolean",
                        "description": "When true, width and depth are kept equal. Applied to all segments."
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "Cross section building material (round or rectangular, per circleBased). Applied to all segments."
                    },
                    "profileId": {
                        "$ref": "#/AttributeId",
                        "description": "Switches the cross section to this custom extruded profile (circleBased becomes false). Applied to all segments."
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from the coordinate's z value."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "coordinates"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "columnsData"
    ]
})";
}

// Follows the beam's rule: apart from the position and the story, a field changes only when the
// item names it, with or without a favourite.
std::optional<GS::ObjectState> CreateColumnsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                               const StoryMap& stories, const GS::ObjectState& item) const
{
    GS::ObjectState coordinates;
    // The result is not tested, since the schema requires the member; if it were absent, an empty
    // object would go to the coordinate reader.
    item.Get("coordinates", coordinates);
    // The point is split: x and y give the plan position of the column, and z serves only to find
    // the story and the bottom offset.
    const API_Coord3D origin = Get3DCoordinateFromObjectState(coordinates);
    API_ColumnType& column = element.column;
    const auto [story, offset] = GetFloorIndexAndOffset(item, "floorIndex", origin.z, stories);
    element.header.floorInd = story;
    column.bottomOffset = offset;
    column.origoPos = API_Coord{origin.x, origin.y};
    // A given height also sets relativeTopStory to 0, so that a linked top cannot override it.
    // Without the member both stay, and a column whose defaults link the top to a story remains
    // linked.
    if (GetOptionalDouble(item, "height", column.height))
        column.relativeTopStory = 0;
    GetOptionalDouble(item, "axisRotationAngle", column.axisRotationAngle);
    GS::UniString anchor;
    if (item.Get("coreAnchor", anchor))
        column.coreAnchor = GetAnchorPointFromNameOrCenter(anchor);
    // The flag selects the column's way of reading and writing the section, which has a "depth"
    // and a round variant that beams do not have.
    return ApplySectionToDefaultSegments(memo.columnSegments, item, true);
}

// ---- stairs

CreateStairsCommand::CreateStairsCommand() : CreateElementsCommandBase("CreateStairs", API_StairID, "stairsData") {}

GS::Optional<GS::UniString> CreateStairsCommand::GetInputSchema() const
{
    // The total height, the number of risers and the riser height are independent members, all
    // optional. Nothing ties them together here: a height of 3.0 with 20 risers does not make this
    // code compute a riser height of 0.15.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "stairsData": {
            "type": "array",
            "description": "Array of data to create Stair elements.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Stair.",
                "properties": {
                    )") + kFavoriteNameSchema + R"(,
                    "baseLinePoints": {
                        "type": "array",
                        "description": "Minimum 2 points for a straight stair, 3+ for L-shaped or U-shaped stairs.",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 2
                    },
                    "zCoordinate": {
                        "type": "number",
                        "description": "The elevation of the stair's base."
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from zCoordinate."
                    },
                    "totalHeight": {
                        "type": "number",
                        "description": "The total height of the stair.",
                        "exclusiveMinimum": 0.0
                    },
                    "flightWidth": {
                        "type": "number",
                        "description": "The width of the stair's flights.",
                        "exclusiveMinimum": 0.0
                    },
                    "stepNum": {
                        "type": "integer",
                        "description": "The number of risers.",
                        "minimum": 1
                    },
                    "riserHeight": {
                        "type": "number",
                        "description": "The height of a riser.",
                        "exclusiveMinimum": 0.0
                    },
                    "treadDepth": {
                        "type": "number",
                        "description": "The depth (going) of a tread.",
                        "exclusiveMinimum": 0.0
                    }
                },
                "additionalProperties": false,
                "required": [
                    "baseLinePoints",
                    "zCoordinate"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "stairsData"
    ]
})";
}

// The stair stands at "zCoordinate": its story and the offset above it.
std::optional<GS::ObjectState> CreateStairsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                              const StoryMap& stories, const GS::ObjectState& item) const
{
    // Reading stops at the first point that is no object.
    GS::Array<GS::ObjectState> points;
    // A missing member or one that is no array leaves the list empty, so it ends in the same error
    // as too few points.
    if (const GS::ObjectStateValue* list = item.GetValue("baseLinePoints"); list != nullptr && list->GetType() == GS::ObjectStateValue::Type::Array)
        for (const GS::ObjectStateValue& entry : list->GetItems()) {
            // The points before the faulty entry still count. A list of point, number, point
            // yields one point and fails the check below; three points followed by a number yield
            // a stair with three points.
            if (entry.GetType() != GS::ObjectStateValue::Type::Object)
                break;
            points.Push(entry.GetObject());
        }
    // The schema's minimum of 2 is checked again on the points actually read, which can be fewer
    // than the list has entries. At this stage neither the element nor the memo has been changed.
    if (points.GetSize() < 2)
        return CreateErrorResponse(APIERR_BADPARS, "baseLinePoints must have at least 2 points.");

    API_StairType& stair = element.stair;
    // Uses the same lookup as beams and columns, so a given "floorIndex" is treated alike for all
    // three.
    const auto [story, offset] = GetFloorIndexAndOffset(item, "floorIndex", NumberOrZero(item, "zCoordinate"), stories);
    element.header.floorInd = story;
    stair.bottomOffset = offset;
    // Each of these five measures is copied by itself, and an absent one keeps the value of the
    // defaults or the favourite.
    GetOptionalDouble(item, "totalHeight", stair.height);
    GetOptionalDouble(item, "flightWidth", stair.width);
    // The schema describes "stepNum" as the number of risers, so it goes into riserNum without any
    // adjustment for treads.
    item.Get("stepNum", stair.riserNum);
    GetOptionalDouble(item, "riserHeight", stair.riserHeight);
    GetOptionalDouble(item, "treadDepth", stair.treadDepth);

    // The memo may already hold the base line of the defaults or the favourite. Its handles have
    // to be freed before new ones are stored, because overwriting the pointers would leak them.
    // Each is null afterwards, so a failed allocation below leaves no pointer to freed memory.
    KillMemoHandle(memo.coords);
    KillMemoHandle(memo.pends);
    KillMemoHandle(memo.parcs);
    const USize count = points.GetSize();
    // One more than the number of points, because the host's polygons count coordinates from 1 and
    // leave index 0 unused.
    memo.coords = AllocateItems<API_Coord>(count + 1);
    // Two entries describe a single contour: the 0 the host expects at the start and the index of
    // the last coordinate.
    memo.pends = AllocateItems<Int32>(2);
    // The base line consists of straight segments only, so there are no arcs to store. This handle
    // is therefore not part of the check below.
    memo.parcs = AllocateItems<API_PolyArc>(0);
    // Both handles are written through right after this, so a null one has to stop the item here.
    // Whatever was allocated stays in the memo.
    if (memo.coords == nullptr || memo.pends == nullptr)
        return CreateErrorResponse(APIERR_MEMFULL, "Failed to create new Stair");
    // Shifts the points by one place. For three points, coords[1] to coords[3] are filled,
    // coords[0] remains zero from the cleared allocation, and pends becomes {0, 3}.
    for (USize i = 0; i < count; ++i)
        (*memo.coords)[i + 1] = Get2DCoordinateFromObjectState(points[i]);
    (*memo.pends)[0] = 0;
    (*memo.pends)[1] = static_cast<Int32>(count);
    // The numbers are coordinates, contours and arcs, and they have to agree with the three
    // handles: three points give {3, 1, 0}, the unused index 0 not being counted. The base line is
    // an open path, so the first point is not repeated at the end.
    stair.baseLine = API_Polygon{static_cast<Int32>(count), 1, 0};
    // Both ends are taken from the coordinates just stored, so they match the base line exactly.
    // As counting starts at 1, the last point is at index count and not at count - 1.
    stair.begC = (*memo.coords)[1];
    stair.endC = (*memo.coords)[count];
    return std::nullopt;
}

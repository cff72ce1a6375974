// Creating walls, beams and stairs, of the group "Element Commands": each item's members
// written into the tool's defaults (or its favourite's settings) by the creation framework.

#include "Vexal/Commands/ElementCommands.hpp"

#include "HostOperations.hpp"
#include "Vexal/Framework/ElementDetailParsers.hpp"
#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/NameTables.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StructureReaders.hpp"

namespace {

constexpr const char* kFavoriteNameSchema = R"("favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";

// The two points of a wall or beam item, or the error object for the first one missing.
std::optional<GS::ObjectState> CheckBeginAndEnd(const GS::ObjectState& item)
{
    if (item.GetValue("begCoordinate") == nullptr)
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'begCoordinate' parameter.");
    if (item.GetValue("endCoordinate") == nullptr)
        return CreateErrorResponse(APIERR_BADPARS, "Missing required 'endCoordinate' parameter.");
    return std::nullopt;
}

API_Coord CoordinateMember(const GS::ObjectState& item, const char* member)
{
    GS::ObjectState coordinate;
    item.Get(member, coordinate);
    return Get2DCoordinateFromObjectState(coordinate);
}

double NumberOrZero(const GS::ObjectState& item, const char* member)
{
    double value = 0.0;
    GetOptionalDouble(item, member, value);
    return value;
}

}  // namespace

// ---- walls

CreateWallsCommand::CreateWallsCommand() : CreateElementsCommandBase("CreateWalls", API_WallID, "wallsData") {}

GS::Optional<GS::UniString> CreateWallsCommand::GetInputSchema() const
{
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
    if (std::optional<GS::ObjectState> missing = CheckBeginAndEnd(item))
        return missing;
    const API_Coord begin = CoordinateMember(item, "begCoordinate");
    const API_Coord end = CoordinateMember(item, "endCoordinate");
    if (IsSame2DCoordinate(begin, end))
        return CreateErrorResponse(APIERR_BADPARS, "Zero-length wall: 'begCoordinate' and 'endCoordinate' are identical.");
    const double z = NumberOrZero(item, "zCoordinate");
    const bool fromFavorite = !GetFavoriteName(item).IsEmpty();

    API_WallType& wall = element.wall;
    if (!fromFavorite)
        wall.type = 0;
    wall.begC = begin;
    wall.endC = end;
    GetOptionalDouble(item, "arcAngle", wall.angle);
    wall.height = NumberOrZero(item, "height");
    if (!fromFavorite)
        wall.relativeTopStory = 0;
    wall.thickness = NumberOrZero(item, "thickness");

    GS::UniString referenceLine;
    if (item.Get("referenceLineLocation", referenceLine))
        wall.referenceLineLocation = GetWallReferenceLineFromName(referenceLine, 1);
    else if (!fromFavorite)
        wall.referenceLineLocation = 1;
    if (!fromFavorite) {
        wall.modelElemStructureType = 0;
        wall.offset = 0.0;
    }
    GetOptionalDouble(item, "offset", wall.offset);

    Int32 floorIndex = 0;
    if (item.Get("floorIndex", floorIndex)) {
        element.header.floorInd = static_cast<Int16>(floorIndex);
        wall.bottomOffset = z;
    } else {
        const auto [story, offset] = FindStoryByElevation(z, stories);
        element.header.floorInd = story;
        wall.bottomOffset = offset;
    }

    bool changed = false;
    if (GS::UniString error = ApplyWallStructure(wall, nullptr, item, changed); !error.IsEmpty())
        return CreateErrorResponse(APIERR_BADPARS, error);
    return std::nullopt;
}

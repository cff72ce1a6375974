// Creating zones, meshes and slabs, of the group "Element Commands": each item's members
// written into the tool's defaults (or its favourite's settings) by the creation framework, the
// polygons into the memo by the polygon memo builders.

#include "Vexal/Commands/ElementCommands.hpp"

#include "Vexal/Framework/JsonReaders.hpp"
#include "Vexal/Framework/MemoPolygonBuilders.hpp"
#include "Vexal/Framework/ResultBuilders.hpp"
#include "Vexal/Framework/StructureReaders.hpp"
#include "Vexal/Framework/TextBufferReaders.hpp"

#include <algorithm>
#include <iterator>

namespace {

// Schema fragment spliced into the properties of each item in the three schemas of this file. It
// carries no comma of its own: the literal that follows it starts with one, so the joined text
// stays valid JSON. The member is only declared here, and none of the fill methods below reads it.
constexpr const char* kFavoriteName = R"("favoriteName": {
                        "type": "string",
                        "description": "Optional name of a favorite to base the new element on. Its settings are applied first, then the explicitly given fields override them."
                    })";


// A coordinate member that is a non-empty object.
bool GetGivenCoordinate(const GS::ObjectState& item, const char* member, API_Coord& coordinate)
{
    // Reports whether the member held a usable object. On false the caller's coordinate is left as
    // it was, so a missing member and an empty object {} both count as "not given" instead of
    // being read as a point. The zone code relies on this to pick its fallback position.
    GS::ObjectState given;
    if (!item.Get(member, given) || given.IsEmpty())
        return false;
    coordinate = Get2DCoordinateFromObjectState(given);
    return true;
}

}  // namespace

// ---- zones

CreateZonesCommand::CreateZonesCommand() : CreateElementsCommandBase("CreateZones", API_ZoneID, "zonesData") {}

// The schema is two raw literals with the favourite fragment between them. The first literal is
// wrapped in GS::UniString because + does not join two plain character pointers. Items are closed
// by additionalProperties false, so a member newly read in FillElementFromParameters has to be
// declared here as well. The three required members are the ones whose absence the fill method
// answers with an error.
GS::Optional<GS::UniString> CreateZonesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "zonesData": {
            "type": "array",
            "description": "Array of data to create Zones.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Zone.",
                "properties": {
                    )") + kFavoriteName + R"(,
                    "floorIndex": {
                        "type": "number",
                        "description": "The story of the zone."
                    },
                    "name": {
                        "type": "string",
                        "description": "Name of the zone."
                    },
                    "numberStr": {
                        "type": "string",
                        "description": "Zone number."
                    },
                    "categoryAttributeId": {
                        "$ref": "#/AttributeId",
                        "description": "The identifier of the zone category attribute."
                    },
                    "stampPosition": {
                        "$ref": "#/Coordinate2D",
                        "description": "Position of the origin of the zone stamp."
                    },
                    "stampAngle": {
                        "type": "number",
                        "description": "Optional zone stamp rotation angle in radians."
                    },
                    "fixedStampAngle": {
                        "type": "boolean",
                        "description": "If true, the zone stamp angle remains fixed when the element is rotated."
                    },
                    "geometry": {
                        "$ref": "#/ZoneCreationGeometry"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "name",
                    "numberStr",
                    "geometry"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "zonesData"
    ]
})";
}

// Writes one item over the settings already in element and returns nullopt on success or an error
// object at the first member it rejects. A zone gets its shape in one of two ways: from a
// reference position, which leaves the polygon in the memo alone, or from an outline that is built
// into the memo. The stories are not needed, as the story comes only from floorIndex and is never
// derived from a height.
std::optional<GS::ObjectState> CreateZonesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                             const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_ZoneType& zone = element.zone;
    double floor = 0.0;
    // The schema declares a number rather than an integer, so it is read as a double and cut
    // toward zero: 2.9 gives story 2 and -1.5 gives story -1. Without the member the story already
    // in the header stays.
    if (item.Get("floorIndex", floor))
        element.header.floorInd = static_cast<Int16>(static_cast<Int32>(floor));
    // The category is optional, so a null identifier skips the lookup and keeps the category index
    // already in the zone. Once an identifier is given it has to resolve to a zone category,
    // otherwise the item is refused instead of quietly falling back to the default category.
    if (GetGuidFromField(item, "categoryAttributeId") != APINULLGuid)
        if (std::optional<GS::ObjectState> error =
                ReadAttributeIdMember(item, "categoryAttributeId", API_ZoneCatID, zone.catInd, "Zone category not found."))
            return error;
    // Name and number are both mandatory, and a read that fails ends the item here, before any
    // geometry is built into the memo.
    if (!GetStringFieldAsUniCharBuffer256(item, "name", zone.roomName))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing name parameter.");
    // The number is read into a buffer of its own first, so a failed read leaves roomNoStr
    // untouched.
    API_UniCharBuffer32 number{};
    if (!GetStringFieldAsUniCharBuffer32(item, "numberStr", number))
        return CreateErrorResponse(APIERR_BADPARS, "Invalid or missing numberStr parameter.");
    // The whole field is cleared before the copy, because the copy writes only as many characters
    // as the buffer has and would leave the end of a default or favourite number behind it. The
    // field must be at least as long as the buffer, since std::copy does not check the room at its
    // target.
    std::fill(std::begin(zone.roomNoStr), std::end(zone.roomNoStr), u'\0');
    std::copy(std::begin(number), std::end(number), zone.roomNoStr);
    GS::ObjectState geometry;
    if (!item.Get("geometry", geometry))
        return CreateErrorResponse(APIERR_BADPARS, "geometry parameter is missing.");

    API_Coord stamp{};
    // Whether a stamp position was given is remembered here and used only at the end of each
    // branch, because the fallback is a point of the geometry that has not been read yet.
    const bool stampGiven = GetGivenCoordinate(item, "stampPosition", stamp);
    // An omitted angle keeps the one from the defaults or the favourite.
    GetOptionalDouble(item, "stampAngle", zone.stampAngle);
    // Unlike the angle, this flag is reset before it is read, so leaving the member out means
    // false even when the default or favourite settings have it on.
    zone.fixedStampAngle = false;
    item.Get("fixedStampAngle", zone.fixedStampAngle);

    // A reference position is looked for first and wins: if the geometry also has
    // polygonCoordinates, they are not read. The stamp falls back to the reference point, so a
    // reference at (4, 5) without stampPosition puts the stamp at (4, 5) too.
    GS::ObjectState reference;
    if (geometry.Get("referencePosition", reference)) {
        zone.manual = false;
        zone.refPos = Get2DCoordinateFromObjectState(reference);
        zone.pos = stampGiven ? stamp : zone.refPos;
        return std::nullopt;
    }

    // Without a reference position the outline is compulsory. The flag is set explicitly, since
    // the default or favourite zone may have been of the other kind.
    zone.manual = true;
    GS::Array<GS::ObjectState> outline;
    if (!geometry.Get("polygonCoordinates", outline))
        return CreateErrorResponse(APIERR_BADPARS, "polygonCoordinates parameter is missing in geometry.");
    // The builder gets the zone as well as the memo, and arcs and holes are passed along with the
    // outline. It reports trouble as a message, which becomes the text of a bad-parameter error;
    // no message means the polygon is in place.
    if (GS::Optional<GS::UniString> message = FillZonePolygonMemo(zone, memo, outline, GetObjectListFromField(geometry, "polygonArcs"),
                                                                  GetObjectListFromField(geometry, "holes")))
        return CreateErrorResponse(APIERR_BADPARS, *message);
    // Polygon coordinates in a memo count from 1, with index 0 unused, so [1] is the first vertex.
    // This line has to stay after the builder's check, because memo.coords holds this zone's
    // outline only once the builder has succeeded.
    zone.pos = stampGiven ? stamp : (*memo.coords)[1];
    return std::nullopt;
}

// ---- meshes

CreateMeshesCommand::CreateMeshesCommand() : CreateElementsCommandBase("CreateMeshes", API_MeshID, "meshesData") {}

// Only the outline is required, as everything else can come from the mesh defaults or the
// favourite. Outline, holes and sublines use 3D coordinates here, while the slab schema below uses
// 2D ones. The enum names for ridges are matched as literal text in the fill method, so both
// places have to change together.
GS::Optional<GS::UniString> CreateMeshesCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "meshesData": {
            "type": "array",
            "description": "Array of data to create Meshes.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Mesh.",
                "properties": {
                    )") + kFavoriteName + R"(,
                    "floorIndex": {
                        "type": "integer",
                        "description": "The story of the mesh."
                    },
                    "level": {
                        "type": "number",
                        "description": "The Z reference level of coordinates."
                    },
                    "skirtType": {
                        "$ref": "#/MeshSkirtType"
                    },
                    "skirtLevel": {
                        "type": "number",
                        "description": "The height of the skirt."
                    },
                    "ridges": {
                        "type": "string",
                        "description": "How the ridges of the mesh are shown in 3D: 'UserDefined' shows only ridges along user-defined level lines.",
                        "enum": [
                            "AllSharp",
                            "AllSmooth",
                            "UserDefined"
                        ]
                    },
                    "showLines": {
                        "type": "boolean",
                        "description": "Whether to show secondary mesh lines (level lines other than the user-defined ones) on plan."
                    },
                    "contourPen": {
                        "type": "integer",
                        "description": "Optional pen attribute index for the mesh's contour line."
                    },
                    "levelPen": {
                        "type": "integer",
                        "description": "Optional pen attribute index for the mesh's level lines."
                    },
                    "lineTypeIndex": {
                        "type": "integer",
                        "description": "Optional line type attribute index for the mesh's contour."
                    },
                    "polygonCoordinates": {
                        "type": "array",
                        "description": "The 3D coordinates of the outline polygon of the mesh.",
                        "items": {
                            "$ref": "#/Coordinate3D"
                        },
                        "minItems": 3
                    },
                    "polygonArcs": {
                        "type": "array",
                        "description": "Polygon outline arcs of the mesh.",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    },
                    "holes": {
                        "$ref": "#/Holes3D"
                    },
                    "sublines": {
                        "type": "array",
                        "description": "The leveling sublines inside the polygon of the mesh.",
                        "items": {
                            "type": "object",
                            "properties": {
                                "coordinates": {
                                    "type": "array",
                                    "items": {
                                        "$ref": "#/Coordinate3D"
                                    }
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "coordinates"
                            ]
                        },
                        "minItems": 1
                    }
                },
                "additionalProperties": false,
                "required": [
                    "polygonCoordinates"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "meshesData"
    ]
})";
}

// Writes the given members over the mesh's existing settings, then builds the outline and after it
// the level lines. Omitted members keep their value, and the outline builder is the only step that
// can refuse the item. The stories are not used: level goes into the mesh as given and has no
// influence on the story.
std::optional<GS::ObjectState> CreateMeshesCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                              const StoryMap& /*stories*/, const GS::ObjectState& item) const
{
    API_MeshType& mesh = element.mesh;
    GetInt16FromField(item, "floorIndex", element.header.floorInd);
    GetOptionalDouble(item, "level", mesh.level);
    GetOptionalDouble(item, "skirtLevel", mesh.skirtLevel);
    GS::UniString text;
    // Each known name maps to the code stored in the mesh, so "AllSmooth" stores 1. A name that
    // matches none of the three changes nothing and the earlier setting stays.
    if (item.Get("ridges", text)) {
        if (text == "AllSharp")
            mesh.ridges = 0;
        else if (text == "AllSmooth")
            mesh.ridges = 1;
        else if (text == "UserDefined")
            mesh.ridges = 2;
    }
    // Read through a bool because the mesh field is set as 1 or 0. It is written only when the
    // member is present, so an omitted showLines does not switch the lines off.
    bool showLines = false;
    if (item.Get("showLines", showLines))
        mesh.showLines = showLines ? 1 : 0;
    // One variable serves both pens. The value is tested only after its own read has succeeded, so
    // with contourPen 5 and no levelPen the leftover 5 does not become the level pen. Zero and
    // negative indices are ignored and keep the existing pen.
    Int16 pen = 0;
    if (GetInt16FromField(item, "contourPen", pen) && pen > 0)
        mesh.contPen = pen;
    if (GetInt16FromField(item, "levelPen", pen) && pen > 0)
        mesh.levelPen = pen;
    // Same rule as for the pens: only a positive index replaces the line type already set.
    Int32 lineType = 0;
    if (item.Get("lineTypeIndex", lineType) && lineType > 0)
        mesh.ltypeInd = lineType;
    // The string from the ridges member is reused, which does no harm because it is compared only
    // when skirtType itself was read. As with the ridges, an unknown name keeps the present skirt.
    if (item.Get("skirtType", text)) {
        if (text == "SurfaceOnlyWithoutSkirt")
            mesh.skirt = 3;
        else if (text == "WithSkirt")
            mesh.skirt = 2;
        else if (text == "SolidBodyWithSkirt")
            mesh.skirt = 1;
    }
    // An outline the builder cannot accept ends the item with its message, before any level line
    // is added.
    if (GS::Optional<GS::UniString> message =
            FillMeshPolygonMemo(mesh, memo, GetObjectListFromField(item, "polygonCoordinates"), GetObjectListFromField(item, "polygonArcs"),
                                GetObjectListFromField(item, "holes")))
        return CreateErrorResponse(APIERR_BADPARS, *message);
    // Level lines go into the same mesh and memo as the outline, so they follow once that has been
    // accepted.
    FillMeshLevelLinesMemo(mesh, memo, GetObjectListFromField(item, "sublines"));
    return std::nullopt;
}

// ---- slabs

CreateSlabsCommand::CreateSlabsCommand() : CreateElementsCommandBase("CreateSlabs", API_SlabID, "slabsData") {}

// level and the outline are required, because together they fix where the slab lies, and
// floorIndex may be left out. The names for the reference plane are compared as literal text in
// the fill method and must match it exactly.
GS::Optional<GS::UniString> CreateSlabsCommand::GetInputSchema() const
{
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "slabsData": {
            "type": "array",
            "description": "Array of data to create Slabs.",
            "items": {
                "type": "object",
                "description": "The parameters of the new Slab.",
                "properties": {
                    )") + kFavoriteName + R"(,
                    "level": {
                        "type": "number",
                        "description": "The Z coordinate value of the reference line of the slab."
                    },
                    "thickness": {
                        "type": "number",
                        "description": "Optional slab thickness.",
                        "exclusiveMinimum": 0.0
                    },
                    "referencePlaneLocation": {
                        "type": "string",
                        "description": "Optional location of the slab reference plane. For a basic (homogeneous) slab only 'Top' or 'Bottom' are valid.",
                        "enum": [
                            "Top",
                            "CoreTop",
                            "CoreBottom",
                            "Bottom"
                        ]
                    },
                    "polygonCoordinates": {
                        "type": "array",
                        "description": "The 2D coordinates of the edge of the slab.",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 3
                    },
                    "polygonArcs": {
                        "type": "array",
                        "description": "Polygon outline arcs of the slab.",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    },
                    "holes": {
                        "$ref": "#/Holes2D"
                    },
                    "floorIndex": {
                        "type": "integer",
                        "description": "Optional floor index. If omitted, derived from level."
                    }
                },
                "additionalProperties": false,
                "required": [
                    "level",
                    "polygonCoordinates"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "slabsData"
    ]
})";
}

// Turns the item's level into a story and an offset, writes the optional settings over the
// existing ones and builds the polygon into the memo. It is the one fill method in this file that
// uses the stories.
std::optional<GS::ObjectState> CreateSlabsCommand::FillElementFromParameters(API_Element& element, API_ElementMemo& memo,
                                                                             const StoryMap& stories, const GS::ObjectState& item) const
{
    API_SlabType& slab = element.slab;
    // Starts at zero, so the story search below has a defined height to work with even if no level
    // could be read.
    double level = 0.0;
    GetOptionalDouble(item, "level", level);
    // Story and offset come from one call so that they belong together. The slab stores the offset
    // and not the level as given: a level of 3.2 on a story at 3.0 is an offset of 0.2. Setting
    // the story separately afterwards would move the slab vertically.
    const auto [story, offset] = GetFloorIndexAndOffset(item, "floorIndex", level, stories);
    element.header.floorInd = story;
    slab.level = offset;
    GetOptionalDouble(item, "thickness", slab.thickness);
    GS::UniString plane;
    // The codes run from the top of the slab downward, 0 for "Top" to 3 for "Bottom". A name
    // outside the list leaves the plane of the defaults or favourite in place.
    if (item.Get("referencePlaneLocation", plane)) {
        if (plane == "Top")
            slab.referencePlaneLocation = 0;
        else if (plane == "CoreTop")
            slab.referencePlaneLocation = 1;
        else if (plane == "CoreBottom")
            slab.referencePlaneLocation = 2;
        else if (plane == "Bottom")
            slab.referencePlaneLocation = 3;
    }
    // The builder's message is prefixed so that the caller can tell a polygon problem from other
    // errors of the same code.
    if (GS::Optional<GS::UniString> message =
            FillSlabPolygonMemo(slab, memo, GetObjectListFromField(item, "polygonCoordinates"), GetObjectListFromField(item, "polygonArcs"),
                                GetObjectListFromField(item, "holes")))
        return CreateErrorResponse(APIERR_BADPARS, GS::UniString("Invalid slab geometry: ") + *message);
    return std::nullopt;
}

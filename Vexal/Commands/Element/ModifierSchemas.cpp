// The input schemas of the commands that change walls, beams, columns, slabs, meshes, doors,
// windows, morphs and roofs in place: one list of items, each naming its element and giving only
// the members to change.

#include "Vexal/Commands/ElementCommands.hpp"

// Supplies the JSON Schema text that describes the input of each in-place modify command. Each
// method returns a constant text, apart from the door and window methods, which share a builder
// that inserts the name of their list. No state is read or kept, so the methods can be called in
// any order. An item pairs a required elementId with optional members to set; the mesh schema
// alone puts those members in a nested object. Every object spelled out here refuses unknown
// members, and names such as "#/Coordinate2D" have to be resolved against shared definitions
// supplied along with the text.
GS::Optional<GS::UniString> ModifyWallsCommand::GetInputSchema() const
{
    // The schema text is a raw string, so a comment placed inside it would become part of the
    // JSON, and the characters )" would end it early: a description must not finish with a closing
    // parenthesis right before its quote. Dependencies between wall members are stated only in
    // descriptions, not as schema rules. An item with "height": 3.0 and "relativeTopStory": 1
    // therefore validates, although the two members compete. "Trapezoid" belongs to geometryType
    // and "Trapez" to profileType; enum values are matched exactly, so swapping them is refused.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "wallsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "geometryType": {
                        "type": "string",
                        "enum": [
                            "Straight",
                            "Trapezoid"
                        ],
                        "description": "The wall's plan outline shape (Polygonal is not settable here, read-only via GetDetailsOfElements). This is unrelated to slantAlpha/slantBeta - see profileType for the cross section shape those depend on."
                    },
                    "begCoordinate": {
                        "$ref": "#/Coordinate2D"
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D"
                    },
                    "arcAngle": {
                        "type": "number",
                        "description": "Arc angle in radians; non-zero makes the wall curved (begCoordinate/endCoordinate are the chord endpoints)."
                    },
                    "height": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Sets relativeTopStory to 0 (explicit height). Do not combine with relativeTopStory in the same call - whichever is applied last wins, and Archicad recomputes the actual height from the story elevations once relativeTopStory is non-zero."
                    },
                    "thickness": {
                        "type": "number",
                        "exclusiveMinimum": 0.0
                    },
                    "bottomOffset": {
                        "type": "number"
                    },
                    "offset": {
                        "type": "number"
                    },
                    "structureType": {
                        "type": "string",
                        "enum": [
                            "Basic",
                            "Composite",
                            "Profile"
                        ]
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId"
                    },
                    "compositeId": {
                        "$ref": "#/AttributeId"
                    },
                    "profileId": {
                        "$ref": "#/AttributeId"
                    },
                    "referenceLineLocation": {
                        "type": "string",
                        "enum": [
                            "Outside",
                            "Center",
                            "Inside",
                            "CoreOutside",
                            "CoreCenter",
                            "CoreInside"
                        ],
                        "description": "The Core* values only have an effect on a Composite or Profile wall (structureType) - a Basic wall has no core skin."
                    },
                    "profileType": {
                        "type": "string",
                        "enum": [
                            "Normal",
                            "Slanted",
                            "Trapez"
                        ],
                        "description": "Cross section shape of the wall, distinct from geometryType (which is the plan outline). slantAlpha/slantBeta only have an effect once this is set to Slanted."
                    },
                    "slantAlpha": {
                        "type": "number",
                        "description": "Only has an effect once profileType is set to Slanted or Trapez."
                    },
                    "slantBeta": {
                        "type": "number",
                        "description": "Only has an effect once profileType is set to Slanted or Trapez."
                    },
                    "topOffset": {
                        "type": "number",
                        "description": "Only has an effect when relativeTopStory is non-zero."
                    },
                    "relativeTopStory": {
                        "type": "number",
                        "description": "Non-zero links the wall's top to another story instead of an explicit height - do not set together with 'height' in the same call, see the note on 'height' above."
                    },
                    "zoneRel": {
                        "type": "string",
                        "enum": [
                            "Boundary",
                            "ReduceArea",
                            "None",
                            "SubtractFromZone"
                        ]
                    },
                    "visibility": {
                        "$ref": "#/StoryVisibility"
                    },
                    "isAutoOnStoryVisibility": {
                        "type": "boolean",
                        "description": "When true (the default on a new wall), Archicad recomputes 'visibility' automatically from the wall's vertical extent and ignores any value set for it. Setting 'visibility' without also setting this field turns it off automatically."
                    },
                    "referenceMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "oppositeMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "sideMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "cutFillPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "cutFillBackgroundPen": {
                        "$ref": "#/OverriddenPen"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "wallsWithDetails"
    ]
})");
}

// The cross section members are flat, with no segment index, so an item can give one width, one
// height, one material and one profile for the whole beam, not different values for each segment.
// There is no structureType as there is for walls: giving profileId is by itself the request to
// switch to a profile. Keep this in mind when copying members between the two schemas, because an
// item that carries structureType is refused here by additionalProperties, even if the rest of it
// is valid.
GS::Optional<GS::UniString> ModifyBeamsCommand::GetInputSchema() const
{
    // A hole must give type, centerX, centerZ and width. Its height stays optional because a
    // circular hole does not use it, which also means that a rectangular hole without a height
    // still validates. The list has no minimum length, so "holes": [] is valid and, as the list
    // replaces what is on the beam, differs from leaving the member out. The nine anchor names run
    // through three rows of three, but the middle one is "Center", so "MiddleCenter" is refused.
    // beamShape, arcAngle and verticalCurveHeight are independent members here; no rule ties a
    // shape to its curve value.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "beamsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "begCoordinate": {
                        "$ref": "#/Coordinate2D"
                    },
                    "endCoordinate": {
                        "$ref": "#/Coordinate2D"
                    },
                    "level": {
                        "type": "number"
                    },
                    "offset": {
                        "type": "number"
                    },
                    "slantAngle": {
                        "type": "number"
                    },
                    "arcAngle": {
                        "type": "number"
                    },
                    "verticalCurveHeight": {
                        "type": "number"
                    },
                    "beamShape": {
                        "type": "string",
                        "enum": [
                            "Straight",
                            "HorizontallyCurved",
                            "VerticallyCurved"
                        ]
                    },
                    "isSlanted": {
                        "type": "boolean"
                    },
                    "isFlipped": {
                        "type": "boolean"
                    },
                    "profileAngle": {
                        "type": "number"
                    },
                    "anchorPoint": {
                        "type": "string",
                        "enum": [
                            "TopLeft",
                            "TopCenter",
                            "TopRight",
                            "MiddleLeft",
                            "Center",
                            "MiddleRight",
                            "BottomLeft",
                            "BottomCenter",
                            "BottomRight"
                        ]
                    },
                    "width": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Cross section width of the beam. Applied to all segments."
                    },
                    "height": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Cross section height of the beam. Applied to all segments."
                    },
                    "isWidthAndHeightLinked": {
                        "type": "boolean",
                        "description": "When true, Archicad keeps width and height equal and setting one changes the other - set to false first to give width/height independent values. Applied to all segments."
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "Cross section building material. Applied to all segments."
                    },
                    "profileId": {
                        "$ref": "#/AttributeId",
                        "description": "Switches the cross section to this custom extruded profile. Applied to all segments."
                    },
                    "holes": {
                        "type": "array",
                        "items": {
                            "type": "object",
                            "properties": {
                                "type": {
                                    "type": "string",
                                    "enum": [
                                        "Rectangular",
                                        "Circular"
                                    ]
                                },
                                "showContour": {
                                    "type": "boolean"
                                },
                                "centerX": {
                                    "type": "number"
                                },
                                "centerZ": {
                                    "type": "number"
                                },
                                "width": {
                                    "type": "number",
                                    "exclusiveMinimum": 0.0
                                },
                                "height": {
                                    "type": "number",
                                    "exclusiveMinimum": 0.0,
                                    "description": "Only used for the Rectangular type."
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "type",
                                "centerX",
                                "centerZ",
                                "width"
                            ]
                        },
                        "description": "Replaces all holes currently placed on the beam."
                    },
                    "cutFillPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "cutFillBackgroundPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "coverFill": {
                        "$ref": "#/CoverFill"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "beamsWithDetails"
    ]
})");
}

// Here "height" is the vertical extent of the column, so the second cross section size is called
// "depth", whereas in the beam schema "height" is the cross section size. The linking flag keeps
// the name isWidthAndHeightLinked in both, and for a column it couples width and depth. An item
// written for a beam therefore cannot be reused unchanged: its "height" would still validate, but
// with another meaning. The position is split as well, into a 2D origin and a separate
// zCoordinate, so either can be changed without giving the other.
GS::Optional<GS::UniString> ModifyColumnsCommand::GetInputSchema() const
{
    // The shape of the cross section depends on two members, and profileId outranks circleBased:
    // an item with both validates, but the column ends up with the profile. The nine coreAnchor
    // names are the same as the beam's anchorPoint names, so a change to one list raises the
    // question of the other. Sizes use an exclusive minimum, so 0 is refused and 0.01 is accepted,
    // while offsets, angles and zCoordinate have no bounds and may be negative. As for walls,
    // height and relativeTopStory can both be present as far as the schema is concerned.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "columnsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "origin": {
                        "$ref": "#/Coordinate2D"
                    },
                    "zCoordinate": {
                        "type": "number"
                    },
                    "height": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Sets relativeTopStory to 0 (explicit height). Do not combine with relativeTopStory in the same call - see the note on relativeTopStory below."
                    },
                    "bottomOffset": {
                        "type": "number"
                    },
                    "axisRotationAngle": {
                        "type": "number"
                    },
                    "coreAnchor": {
                        "type": "string",
                        "enum": [
                            "TopLeft",
                            "TopCenter",
                            "TopRight",
                            "MiddleLeft",
                            "Center",
                            "MiddleRight",
                            "BottomLeft",
                            "BottomCenter",
                            "BottomRight"
                        ]
                    },
                    "isSlanted": {
                        "type": "boolean"
                    },
                    "slantAngle": {
                        "type": "number"
                    },
                    "slantDirectionAngle": {
                        "type": "number"
                    },
                    "isFlipped": {
                        "type": "boolean",
                        "description": "Has no visible effect on a circular column (circleBased cross section) - Archicad ignores it there."
                    },
                    "wrapping": {
                        "type": "boolean"
                    },
                    "topOffset": {
                        "type": "number"
                    },
                    "relativeTopStory": {
                        "type": "number",
                        "description": "Non-zero links the column's top to another story instead of an explicit height - do not set together with 'height' in the same call, see the note on 'height' above."
                    },
                    "width": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Cross section width of the column. Applied to all segments."
                    },
                    "depth": {
                        "type": "number",
                        "exclusiveMinimum": 0.0,
                        "description": "Cross section depth (height) of the column. Applied to all segments."
                    },
                    "isWidthAndHeightLinked": {
                        "type": "boolean",
                        "description": "When true, Archicad keeps width and depth equal and setting one changes the other - set to false first to give width/depth independent values. Applied to all segments."
                    },
                    "circleBased": {
                        "type": "boolean",
                        "description": "True for a round column cross section, false for rectangular. Ignored once profileId switches the column to a custom profile shape. Applied to all segments."
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId",
                        "description": "Cross section building material (round or rectangular, per circleBased). Applied to all segments."
                    },
                    "profileId": {
                        "$ref": "#/AttributeId",
                        "description": "Switches the cross section to this custom extruded profile (circleBased becomes false). Applied to all segments."
                    },
                    "cutFillPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "cutFillBackgroundPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "coverFill": {
                        "$ref": "#/CoverFill"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "columnsWithDetails"
    ]
})");
}

// Slabs offer only "Basic" and "Composite" as structureType and have no profileId, so a wall item
// that uses "Profile" is refused here. The outline can be edited in two ways: polygonOutline gives
// a new set of corners, while holes given alone work on the outline the slab already has. Both
// rely on the difference between an absent member and an empty one, so code that builds these
// items must leave out what it does not want to change instead of filling in empty arrays.
GS::Optional<GS::UniString> ModifySlabsCommand::GetInputSchema() const
{
    // An item with just an elementId and "holes": [] is valid and clears the holes, whereas an
    // item with just the elementId is valid and asks for nothing. polygonOutline needs at least 3
    // points, the fewest that enclose an area, so two points are refused. No schema rule ties
    // polygonArcs to polygonOutline, so arcs without an outline pass validation. A description
    // placed beside a "$ref", as on holes, is explanatory text and does not alter which values are
    // accepted. zCoordinate is unbounded, while thickness has to be greater than 0.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "slabsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "zCoordinate": {
                        "type": "number"
                    },
                    "thickness": {
                        "type": "number",
                        "exclusiveMinimum": 0.0
                    },
                    "structureType": {
                        "type": "string",
                        "enum": [
                            "Basic",
                            "Composite"
                        ]
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId"
                    },
                    "compositeId": {
                        "$ref": "#/AttributeId"
                    },
                    "referencePlaneLocation": {
                        "type": "string",
                        "enum": [
                            "Top",
                            "CoreTop",
                            "CoreBottom",
                            "Bottom"
                        ]
                    },
                    "polygonOutline": {
                        "type": "array",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 3
                    },
                    "polygonArcs": {
                        "type": "array",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    },
                    "holes": {
                        "$ref": "#/Holes2D",
                        "description": "Can be given on its own, without polygonOutline, to add/remove/clear holes in place (an empty array clears all holes) - the slab's current outline is reused unchanged."
                    },
                    "topMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "sideMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "bottomMaterial": {
                        "$ref": "#/OverriddenMaterial"
                    },
                    "cutFillPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "cutFillBackgroundPen": {
                        "$ref": "#/OverriddenPen"
                    },
                    "floorFill": {
                        "$ref": "#/FloorFill"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "slabsWithDetails"
    ]
})");
}

// This schema is built differently from the others, so an item cannot be modelled on a wall or
// slab item. The members to change sit one level deeper, in meshData, next to elementId, and both
// of these are required. A level given directly in the item is refused, while "meshData":
// {"level": 1.5} is accepted. The top-level "required" list is empty, so even an input without
// meshesData validates; the other modify schemas insist on their list. An empty meshData is valid
// too and names no change.
GS::Optional<GS::UniString> ModifyMeshesCommand::GetInputSchema() const
{
    // Outline and subline points are Coordinate3D because each point of a mesh carries its own
    // height, where slabs and roofs use Coordinate2D with one level for the element. The boundary
    // and the sublines are replaced as a whole, so a caller who wants to move one point must send
    // all of them. The outline needs at least 3 points, but a subline's coordinates have no
    // minimum in the schema. Pens and the line type are plain integer indexes here, not the
    // OverriddenPen and AttributeId references used for walls, so the two forms cannot be
    // exchanged.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "meshesData": {
            "type": "array",
            "description": "Array of meshes to modify.",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "meshData": {
                        "type": "object",
                        "description": "The fields to modify on the Mesh. Only provided fields are changed; omitted fields are left as-is.",
                        "properties": {
                            "floorIndex": {
                                "type": "integer"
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
                                "enum": [
                                    "AllSharp",
                                    "AllSmooth",
                                    "UserDefined"
                                ],
                                "description": "How ridges between mesh facets are displayed in 3D."
                            },
                            "showLines": {
                                "type": "boolean",
                                "description": "Whether to show secondary mesh lines on plan."
                            },
                            "contourPen": {
                                "type": "integer",
                                "description": "Pen attribute index for the mesh contour line."
                            },
                            "levelPen": {
                                "type": "integer",
                                "description": "Pen attribute index for the mesh level lines."
                            },
                            "lineTypeIndex": {
                                "type": "integer",
                                "description": "Line type attribute index for the mesh contour."
                            },
                            "polygonCoordinates": {
                                "type": "array",
                                "items": {
                                    "$ref": "#/Coordinate3D"
                                },
                                "minItems": 3,
                                "description": "The 3D coordinates of the outline polygon of the mesh. Replaces the existing boundary entirely."
                            },
                            "polygonArcs": {
                                "type": "array",
                                "items": {
                                    "$ref": "#/PolyArc"
                                },
                                "description": "Polygon outline arcs of the mesh."
                            },
                            "holes": {
                                "$ref": "#/Holes3D"
                            },
                            "sublines": {
                                "type": "array",
                                "items": {
                                    "type": "object",
                                    "properties": {
                                        "coordinates": {
                                            "type": "array",
                                            "items": {
                                                "$ref": "#/Coordinate3D"
                                            },
                                            "description": "The 3D coordinates of the leveling subline."
                                        }
                                    },
                                    "additionalProperties": false,
                                    "required": [
                                        "coordinates"
                                    ]
                                },
                                "description": "The leveling sublines inside the polygon of the mesh. Replaces existing sublines entirely."
                            }
                        },
                        "additionalProperties": false,
                        "required": []
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId",
                    "meshData"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": []
})");
}

namespace {

// Doors and windows take the same items under their own member.
GS::UniString OpeningModifySchema(const char* member)
{
    // The quotes are made part of the name once because the same quoted text is needed in two
    // places, as the property key and as the entry in "required". If those two differed, the
    // schema would demand a member that additionalProperties then refuses, and no input could
    // validate. The member is inserted without escaping, so it must be a plain name with no quote
    // or backslash; both callers pass literals that meet this.
    const GS::UniString name = GS::UniString("\"") + member + "\"";
    // The first piece is wrapped in GS::UniString so that the additions join strings and never two
    // bare literals, which would not compile. For "doorsWithDetails" the key becomes
    // "doorsWithDetails": { and the same quoted name closes the text as the only required member.
    // The lower bounds differ on purpose of the values: width and height must be above 0,
    // centerOffset may be exactly 0 but not negative, and sillHeight has no bound, so -0.2
    // validates. A member added here appears in the door and the window schema alike.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        )") + name + R"(: {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "width": {
                        "type": "number",
                        "exclusiveMinimum": 0.0
                    },
                    "height": {
                        "type": "number",
                        "exclusiveMinimum": 0.0
                    },
                    "sillHeight": {
                        "type": "number"
                    },
                    "centerOffset": {
                        "type": "number",
                        "minimum": 0.0
                    },
                    "reflected": {
                        "type": "boolean"
                    },
                    "refSide": {
                        "type": "boolean"
                    },
                    "oSide": {
                        "type": "boolean"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        )" + name + R"(
    ]
})";
}

}  // namespace

// The name passed here is both the only list the door schema allows and the one it requires. An
// input of {"doorsWithDetails": []} validates, since the list has no minimum length, while
// {"windowsWithDetails": []} fails twice: the required list is absent and an unknown member is
// present.
GS::Optional<GS::UniString> ModifyDoorsCommand::GetInputSchema() const
{
    return OpeningModifySchema("doorsWithDetails");
}

// Differs from the door schema only in the name of the list. If windows ever need a member that
// doors must not accept, the shared builder has to be split or given another parameter, because
// whatever it contains applies to both.
GS::Optional<GS::UniString> ModifyWindowsCommand::GetInputSchema() const
{
    return OpeningModifySchema("windowsWithDetails");
}

// Placement can be changed by translation, by rotationDegreesZ and by the three axis vectors, and
// the order matters when they are combined: the rotation is applied first and the axes then
// overwrite it, so giving both leaves only the effect of the axes. The rotation is in degrees, as
// its name says, while the wall's arcAngle is in radians. The schema cannot be relied on to catch
// an incomplete set of axes: an item with xAxis alone validates, and the demand for all three is
// made only in the description.
GS::Optional<GS::UniString> ModifyMorphsCommand::GetInputSchema() const
{
    // Pens are plain integers here, while line types, fills, surface and material are AttributeId
    // references, so cutFillPen takes a different form than it does for walls. Enum values are
    // compared by case: "OutLinesOnly" is accepted with its capital L and "OutlinesOnly" is not.
    // textureProjectionCoords has equal minimum and maximum lengths, so exactly 4 points are
    // valid. The nested linkToSettings and coverFillOrientation require nothing, so {"matrix00":
    // 1.0} alone passes as an orientation. showContour and showFill take a StoryVisibility value,
    // unlike the booleans around them, such as outlineContourDisplay.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "morphsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "translation": {
                        "$ref": "#/Coordinate3D"
                    },
                    "rotationDegreesZ": {
                        "type": "number"
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId"
                    },
                    "body": {
                        "$ref": "#/MorphBody",
                        "description": "When given, discards the Morph's ENTIRE existing geometry and rebuilds it from this (mirrors CreateProfiles' replaceSkins) - not a partial edit."
                    },
                    "xAxis": {
                        "$ref": "#/Coordinate3D",
                        "description": "Replaces the rotation part of the placement transform outright. Give all three of xAxis/yAxis/zAxis together. If rotationDegreesZ is also given in the same call, it is applied first and this then overwrites its result."
                    },
                    "yAxis": {
                        "$ref": "#/Coordinate3D"
                    },
                    "zAxis": {
                        "$ref": "#/Coordinate3D"
                    },
                    "surfaceId": {
                        "$ref": "#/AttributeId"
                    },
                    "castShadow": {
                        "type": "boolean"
                    },
                    "receiveShadow": {
                        "type": "boolean"
                    },
                    "isAutoOnStoryVisibility": {
                        "type": "boolean"
                    },
                    "showContour": {
                        "$ref": "#/StoryVisibility"
                    },
                    "showFill": {
                        "$ref": "#/StoryVisibility"
                    },
                    "linkToSettings": {
                        "type": "object",
                        "properties": {
                            "homeStoryDifference": {
                                "type": "integer"
                            },
                            "newCreationMode": {
                                "type": "boolean"
                            }
                        },
                        "additionalProperties": false,
                        "required": []
                    },
                    "displayOption": {
                        "type": "string",
                        "enum": [
                            "Standard",
                            "StandardWithAbstract",
                            "CutOnly",
                            "OutLinesOnly",
                            "AbstractAll",
                            "CutAll"
                        ]
                    },
                    "viewDepthLimitation": {
                        "type": "string",
                        "enum": [
                            "ToFloorPlanRange",
                            "ToAbsoluteLimit",
                            "EntireElement"
                        ]
                    },
                    "cutFillPen": {
                        "type": "integer"
                    },
                    "cutFillBackgroundPen": {
                        "type": "integer"
                    },
                    "cutLineType": {
                        "$ref": "#/AttributeId"
                    },
                    "cutLinePen": {
                        "type": "integer"
                    },
                    "uncutLineType": {
                        "$ref": "#/AttributeId"
                    },
                    "uncutLinePen": {
                        "type": "integer"
                    },
                    "overheadLineType": {
                        "$ref": "#/AttributeId"
                    },
                    "overheadLinePen": {
                        "type": "integer"
                    },
                    "useCoverFillType": {
                        "type": "boolean"
                    },
                    "outlineContourDisplay": {
                        "type": "boolean"
                    },
                    "coverFillType": {
                        "$ref": "#/AttributeId"
                    },
                    "coverFillPen": {
                        "type": "integer"
                    },
                    "coverFillBGPen": {
                        "type": "integer"
                    },
                    "use3DHatching": {
                        "type": "boolean"
                    },
                    "coverFillOrientation": {
                        "type": "object",
                        "properties": {
                            "type": {
                                "type": "string",
                                "enum": [
                                    "Global",
                                    "Rotated",
                                    "Distorted",
                                    "Centered"
                                ]
                            },
                            "origo": {
                                "$ref": "#/Coordinate2D"
                            },
                            "matrix00": {
                                "type": "number"
                            },
                            "matrix10": {
                                "type": "number"
                            },
                            "matrix01": {
                                "type": "number"
                            },
                            "matrix11": {
                                "type": "number"
                            },
                            "innerRadius": {
                                "type": "number"
                            }
                        },
                        "additionalProperties": false,
                        "required": []
                    },
                    "useDistortedCoverFill": {
                        "type": "boolean"
                    },
                    "textureProjectionType": {
                        "type": "string",
                        "enum": [
                            "Invalid",
                            "Planar",
                            "Default",
                            "Cylindric",
                            "Spheric",
                            "Box"
                        ]
                    },
                    "textureProjectionCoords": {
                        "type": "array",
                        "items": {
                            "$ref": "#/Coordinate3D"
                        },
                        "minItems": 4,
                        "maxItems": 4
                    },
                    "level": {
                        "type": "number"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "morphsWithDetails"
    ]
})");
}

// Roofs accept the narrowest set of members among the polygon elements: there are no surface, pen
// or fill overrides, so topMaterial or cutFillPen copied from a slab item is refused. The polygon
// members have the same form as the slab's, with at least 3 outline points, and arcs and holes can
// be present without an outline as far as validation goes. "level" and "levels" are separate
// members that differ by one letter: the first is a single number, the second a list of objects,
// so confusing them fails on the type.
GS::Optional<GS::UniString> ModifyRoofsCommand::GetInputSchema() const
{
    // Each entry in levels must give both levelHeight and levelAngle, so an entry cannot change
    // just one of them. The list holds 1 to 16 entries: an empty list and a list of 17 are both
    // refused, and leaving the member out is the way to ask for no change. levelAngle must be
    // above 0, while levelHeight is unbounded. For example, [{"levelHeight": 3.0, "levelAngle":
    // 0.5}] validates, and the same entry with an angle of 0 does not. As for slabs, structureType
    // has no "Profile" value and profileId is not a member.
    return GS::UniString(R"({
    "type": "object",
    "properties": {
        "roofsWithDetails": {
            "type": "array",
            "items": {
                "type": "object",
                "properties": {
                    "elementId": {
                        "$ref": "#/ElementId"
                    },
                    "level": {
                        "type": "number"
                    },
                    "thickness": {
                        "type": "number",
                        "exclusiveMinimum": 0.0
                    },
                    "eavesOverhang": {
                        "type": "number"
                    },
                    "levels": {
                        "type": "array",
                        "items": {
                            "type": "object",
                            "properties": {
                                "levelHeight": {
                                    "type": "number"
                                },
                                "levelAngle": {
                                    "type": "number",
                                    "exclusiveMinimum": 0.0
                                }
                            },
                            "additionalProperties": false,
                            "required": [
                                "levelHeight",
                                "levelAngle"
                            ]
                        },
                        "minItems": 1,
                        "maxItems": 16
                    },
                    "structureType": {
                        "type": "string",
                        "enum": [
                            "Basic",
                            "Composite"
                        ]
                    },
                    "buildingMaterialId": {
                        "$ref": "#/AttributeId"
                    },
                    "compositeId": {
                        "$ref": "#/AttributeId"
                    },
                    "polygonOutline": {
                        "type": "array",
                        "items": {
                            "$ref": "#/Coordinate2D"
                        },
                        "minItems": 3
                    },
                    "polygonArcs": {
                        "type": "array",
                        "items": {
                            "$ref": "#/PolyArc"
                        }
                    },
                    "holes": {
                        "$ref": "#/Holes2D"
                    }
                },
                "additionalProperties": false,
                "required": [
                    "elementId"
                ]
            }
        }
    },
    "additionalProperties": false,
    "required": [
        "roofsWithDetails"
    ]
})");
}

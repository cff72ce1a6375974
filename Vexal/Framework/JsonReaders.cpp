/*
 * Reads request members into host records that start zeroed, so a failed Get simply leaves the
 * default in place. Larger readers are built from smaller ones: identifiers under a member pass
 * through GetGuidFromField to GetGuidFromObjectState, and the point reader serves axes and origins
 * too. Where a caller must tell a missing value from a default, the reader returns a bool. The
 * coordinate comparisons share one tolerance, which the polygon reader also uses to spot a closing
 * point.
 */
#include "Vexal/Framework/JsonReaders.hpp"

#include "Vexal/Framework/HostLookups.hpp"
#include "Vexal/Framework/NameTables.hpp"

#include <cmath>

namespace {

constexpr double CoordinateTolerance = 0.001;

// The named member as an object; an empty object when it is missing or of another type, so its
// members read as their defaults.
GS::ObjectState ObjectMember(const GS::ObjectState& object, const GS::String& memberName)
{
    GS::ObjectState member;
    object.Get(memberName, member);
    return member;
}

// The comparison is strict and does not carry over: 0 matches 0.0006 and 0.0006 matches 0.0012,
// but 0 does not match 0.0012. A NaN matches nothing, itself included.
bool IsSameValue(double a, double b)
{
    return std::fabs(a - b) < CoordinateTolerance;
}

}  // namespace

API_Guid GetGuidFromObjectState(const GS::ObjectState& object)
{
    GS::String text;
    if (!object.Get("guid", text))
        return APINULLGuid;
    return APIGuidFromString(text.ToCStr());
}

API_Guid GetGuidFromField(const GS::ObjectState& object, const GS::String& memberName)
{
    GS::ObjectState member;
    if (!object.Get(memberName, member))
        return APINULLGuid;
    return GetGuidFromObjectState(member);
}

API_Guid GetElementGuidFromObjectState(const GS::ObjectState& item)
{
    return GetGuidFromField(item, "elementId");
}

GS::Array<GS::ObjectState> GetObjectListFromField(const GS::ObjectState& object, const GS::String& memberName)
{
    GS::Array<GS::ObjectState> list;
    // Clearing makes the failure result an empty list whatever the failed read left in it.
    if (!object.Get(memberName, list))
        list.Clear();
    return list;
}

API_Guid GetDatabaseGuidFromObjectState(const GS::ObjectState& item)
{
    return GetGuidFromField(item, "databaseId");
}

bool GetInt16FromField(const GS::ObjectState& object, const GS::String& memberName, Int16& value)
{
    Int32 wide = 0;
    if (!object.Get(memberName, wide))
        return false;
    // There is no range check: 40000 is stored as -25536 and 65537 as 1, and the result is true in
    // both cases.
    value = static_cast<Int16>(wide);  // stored as a 16-bit number: its low 16 bits
    return true;
}

API_Coord Get2DCoordinateFromObjectState(const GS::ObjectState& object)
{
    API_Coord coordinate;
    ZeroFill(coordinate);
    object.Get("x", coordinate.x);
    object.Get("y", coordinate.y);
    return coordinate;
}

API_Coord3D Get3DCoordinateFromObjectState(const GS::ObjectState& object)
{
    API_Coord3D coordinate;
    ZeroFill(coordinate);
    object.Get("x", coordinate.x);
    object.Get("y", coordinate.y);
    object.Get("z", coordinate.z);
    return coordinate;
}

API_RGBColor GetColorFromObjectState(const GS::ObjectState& object)
{
    API_RGBColor color;
    ZeroFill(color);
    object.Get("red", color.f_red);
    object.Get("green", color.f_green);
    object.Get("blue", color.f_blue);
    return color;
}

bool GetColorFromField(const GS::ObjectState& object, const GS::String& memberName, API_RGBColor& color)
{
    GS::ObjectState member;
    if (!object.Get(memberName, member))
        return false;
    // Assigned as a whole, so a channel missing from the member becomes 0 instead of keeping the
    // caller's earlier value.
    color = GetColorFromObjectState(member);
    return true;
}

API_CoverFillTransformation GetCoordinateSystemFromObjectState(const GS::ObjectState& object)
{
    API_CoverFillTransformation transformation;
    ZeroFill(transformation);
    transformation.origin = Get2DCoordinateFromObjectState(ObjectMember(object, "origin"));
    transformation.xAxis = Get2DCoordinateFromObjectState(ObjectMember(object, "xAxis"));
    transformation.yAxis = Get2DCoordinateFromObjectState(ObjectMember(object, "yAxis"));
    return transformation;
}

API_HatchOrientation GetHatchOrientationFromObjectState(const GS::ObjectState& object)
{
    API_HatchOrientation orientation;
    ZeroFill(orientation);
    GS::UniString type;
    // Without a readable type the field keeps its zero; the fallback passed here is for a name
    // that is not recognised.
    if (object.Get("type", type))
        orientation.type = GetHatchOrientationTypeFromName(type, API_HatchOrientation_Global);
    orientation.origin = Get2DCoordinateFromObjectState(ObjectMember(object, "origin"));
    object.Get("matrix00", orientation.matrix00);
    object.Get("matrix10", orientation.matrix10);
    object.Get("matrix01", orientation.matrix01);
    object.Get("matrix11", orientation.matrix11);
    object.Get("innerRadius", orientation.innerRadius);
    return orientation;
}

// Both lists are emptied first, so a false result leaves none of the caller's earlier data. A
// single closing point is dropped at most: A, B, C, A becomes A, B, C, while A, B, C, A, A keeps
// its fourth entry.
bool GetPolygonFromObjectState(const GS::ObjectState& object, GS::Array<GS::ObjectState>& coordinates,
                               GS::Array<GS::ObjectState>& arcs)
{
    coordinates.Clear();
    arcs.Clear();
    if (!object.Get("polygonCoordinates", coordinates) && !object.Get("polygonOutline", coordinates))
        return false;
    object.Get("polygonArcs", arcs);
    // A ring given with its closing point becomes the open list of its corners; a single point
    // "closes" on itself and leaves nothing.
    if (!coordinates.IsEmpty() && IsSame2DCoordinateObjectState(coordinates.GetLast(), coordinates.GetFirst()))
        coordinates.DeleteLast();
    return true;
}

API_OverriddenAttribute GetOverriddenAttributeFromObjectState(const GS::ObjectState& object)
{
    API_OverriddenAttribute result;
    ZeroFill(result);
    object.Get("overridden", result.overridden);
    GS::ObjectState attributeId;
    // The host is asked only for an overridden attribute. The flag stays true even when no surface
    // is found, so a caller has to check the index as well.
    if (result.overridden && object.Get("attributeId", attributeId))
        result.attributeIndex = GetAttributeIndexFromGuid(API_MaterialID, GetGuidFromObjectState(attributeId));
    return result;
}

API_OverriddenPen GetOverriddenPenFromObjectState(const GS::ObjectState& object)
{
    API_OverriddenPen result;
    ZeroFill(result);
    bool overridden = false;
    Int16 penIndex = 0;
    // Flag and pen are set together, so the result never claims an override without a pen index
    // having been read.
    if (object.Get("overridden", overridden) && overridden && GetInt16FromField(object, "penIndex", penIndex)) {
        result.overridden = true;
        result.penIndex = penIndex;
    }
    return result;
}

API_StoryVisibility GetStoryVisibilityFromObjectState(const GS::ObjectState& object)
{
    API_StoryVisibility visibility;
    ZeroFill(visibility);
    object.Get("showOnHome", visibility.showOnHome);
    object.Get("showAllAbove", visibility.showAllAbove);
    object.Get("showAllBelow", visibility.showAllBelow);
    // On failure the reader leaves the zeroed field alone, so its result needs no test here.
    GetInt16FromField(object, "showRelAbove", visibility.showRelAbove);
    GetInt16FromField(object, "showRelBelow", visibility.showRelBelow);
    return visibility;
}

bool IsSame2DCoordinate(const API_Coord& a, const API_Coord& b)
{
    return IsSameValue(a.x, b.x) && IsSameValue(a.y, b.y);
}

bool IsSame3DCoordinate(const API_Coord3D& a, const API_Coord3D& b)
{
    return IsSameValue(a.x, b.x) && IsSameValue(a.y, b.y) && IsSameValue(a.z, b.z);
}

bool IsSame2DCoordinateObjectState(const GS::ObjectState& a, const GS::ObjectState& b)
{
    // A missing x or y reads as 0, so an object without either counts as the same point as the
    // origin.
    return IsSame2DCoordinate(Get2DCoordinateFromObjectState(a), Get2DCoordinateFromObjectState(b));
}

bool IsSame3DCoordinateObjectState(const GS::ObjectState& a, const GS::ObjectState& b)
{
    return IsSame3DCoordinate(Get3DCoordinateFromObjectState(a), Get3DCoordinateFromObjectState(b));
}

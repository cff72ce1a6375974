#pragma once

// Readers of request members for the general commands. They never fail a request: a missing
// member, or one the kit cannot read as the asked type, leaves the default (0, false, the null
// identifier, the zero vector), and the command decides what a default means.

#include "GSRoot/Array.hpp"
#include "GSRoot/ObjectState.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"
#include "Records/Elements.hpp"
#include "Records/FillOrientation.hpp"
#include "Records/OverriddenPen.hpp"
#include "Records/StoryVisibility.hpp"

// {"guid": text}: the identifier, or the null identifier when "guid" is missing or no identifier.
API_Guid GetGuidFromObjectState(const GS::ObjectState& object);
// The identifier object under the member ("elementId", "attributeId", ...).
API_Guid GetGuidFromField(const GS::ObjectState& object, const GS::String& memberName);
// A request item's {"elementId": {"guid"}}; the null identifier without it. Made to be handed to
// GS::Array::Transform, which keeps length and order.
API_Guid GetElementGuidFromObjectState(const GS::ObjectState& item);

// The named member as a list of objects; an empty list when it is missing, not a list, or holds
// anything but objects.
GS::Array<GS::ObjectState> GetObjectListFromField(const GS::ObjectState& object, const GS::String& memberName);

// A request item's {"databaseId": {"guid"}}; the null identifier without it.
API_Guid GetDatabaseGuidFromObjectState(const GS::ObjectState& item);
// One identifier per item, in input order, read by the given reader (GetElementGuidFromObjectState,
// GetDatabaseGuidFromObjectState, ...): an item the reader finds nothing in gives the null one.
template <typename Reader>
GS::Array<API_Guid> GetGuidsFromObjectStates(const GS::Array<GS::ObjectState>& items, Reader&& reader)
{
    return items.Transform(reader);
}

// True and the value, stored as a 16-bit number (the low 16 bits), when the member is an
// integer; false and the value untouched otherwise.
bool GetInt16FromField(const GS::ObjectState& object, const GS::String& memberName, Int16& value);

// {"x", "y"} and {"x", "y", "z"}.
API_Coord Get2DCoordinateFromObjectState(const GS::ObjectState& object);
API_Coord3D Get3DCoordinateFromObjectState(const GS::ObjectState& object);

// {"red", "green", "blue"}, taken as given (no range check).
API_RGBColor GetColorFromObjectState(const GS::ObjectState& object);
// False and the colour untouched when the member is missing or not an object.
bool GetColorFromField(const GS::ObjectState& object, const GS::String& memberName, API_RGBColor& color);

// {"origin", "xAxis", "yAxis"}, each {"x", "y"}; a missing axis is the zero vector.
API_CoverFillTransformation GetCoordinateSystemFromObjectState(const GS::ObjectState& object);
// {"type", "origin", "matrix00", "matrix10", "matrix01", "matrix11", "innerRadius"}; an unknown
// or missing type is "Global", a missing matrix is all zero.
API_HatchOrientation GetHatchOrientationFromObjectState(const GS::ObjectState& object);

// The polygon of a request item: "polygonCoordinates", or "polygonOutline" when that is missing
// or not a list of objects, and the optional "polygonArcs". A closing point equal to the first
// (within 0.001) is dropped, so the coordinates are the ring's distinct corners. False when
// neither coordinate list can be read. Both outputs are replaced.
bool GetPolygonFromObjectState(const GS::ObjectState& object, GS::Array<GS::ObjectState>& coordinates,
                               GS::Array<GS::ObjectState>& arcs);

// {"overridden", "attributeId"}: when overridden, the index of the surface named by
// "attributeId" (0 without it, -1 when it names no surface). Asks the host.
API_OverriddenAttribute GetOverriddenAttributeFromObjectState(const GS::ObjectState& object);
// {"overridden", "penIndex"}: overridden only when both are given and "overridden" is true.
API_OverriddenPen GetOverriddenPenFromObjectState(const GS::ObjectState& object);

// {"showOnHome", "showAllAbove", "showAllBelow", "showRelAbove", "showRelBelow"}.
API_StoryVisibility GetStoryVisibilityFromObjectState(const GS::ObjectState& object);

// Same point when every axis differs by less than 0.001.
bool IsSame2DCoordinate(const API_Coord& a, const API_Coord& b);
bool IsSame3DCoordinate(const API_Coord3D& a, const API_Coord3D& b);
bool IsSame2DCoordinateObjectState(const GS::ObjectState& a, const GS::ObjectState& b);
bool IsSame3DCoordinateObjectState(const GS::ObjectState& a, const GS::ObjectState& b);

#pragma once

// Moving and turning element geometry: a rigid motion in plan (a turn about a centre, then a
// shift) with a lift in height, applied to what the element's record and memo place.

#include "model/Elements.hpp"

namespace HostModel {

struct PlanMotion {
    API_Coord centre{};
    double angle = 0.0;  // radians, anticlockwise
    API_Coord3D shift{};

    API_Coord Apply(const API_Coord& point) const;
    API_Coord3D Apply(const API_Coord3D& point) const;
};

// Moves what the element places by itself: its points, memo polygon and level lines, levels and
// angles. Windows and doors are placed along their walls and are not moved by this; a section
// element is drawn from its model element. False for the element types this host cannot move.
bool MoveElementGeometry(API_Element& record, ElementMemo& memo, const PlanMotion& motion);

// Whether the element keeps its place relative to its owner (a window or door in its wall, a
// beam or column segment), so that moving the owner moves it without touching its record.
bool IsPlacedByOwner(API_ElemTypeID type);

// Points the element to another owner (a copy's openings, parts and objects).
void SetOwner(API_Element& record, const API_Guid& owner);

// Puts back into changed what places and sizes the original: its story, owner, points, levels,
// angles and sizes (a wall's height, an opening's width and height, ...). A record changed from
// another element's settings keeps where it is and how large; types this host has no such list
// for keep their whole record but for the head's settings (layer, renovation status).
void KeepElementGeometry(const API_Element& original, API_Element& changed);

}  // namespace HostModel

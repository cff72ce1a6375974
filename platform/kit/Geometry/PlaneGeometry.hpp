#pragma once

// Plane geometry records of the kit: a point, a box, and an arc of a polygon (which replaces the
// straight edge between two of its vertices).

#include "GSRoot/Definitions.hpp"

namespace Geometry {

struct Coord {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const Coord& a, const Coord& b) = default;
};

struct Box2DData {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
};

// The edge from vertex begIndex to vertex endIndex bulges into an arc of arcAngle radians
// (positive: counter-clockwise). The indices are those of the polygon's vertex list.
struct PolyArcRec {
    Int32 begIndex = 0;
    Int32 endIndex = 0;
    double arcAngle = 0.0;
};

}  // namespace Geometry

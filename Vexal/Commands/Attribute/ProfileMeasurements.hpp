#pragma once

// The measurements of a profile drawing's parameters: the length the dimension control tool of
// an edge offset parameter measures between its two anchors.

#include "GSRoot/Optional.hpp"
#include "VectorImage/ProfileVectorImage.hpp"

// The foot of r on the line through p and q; p itself when p and q (nearly) coincide.
Geometry::Coord ProjectPointOnLine(const Geometry::Coord& p, const Geometry::Coord& q, const Geometry::Coord& r);

// Where the anchor is: its fixed position; the vertex of its hatch; or on its hatch's edge
// (from vertex n to vertex n + 1, the last wrapping to the first), the projection of the
// reference point when one is given, else the edge's midpoint. None for a missing hatch or an
// index outside its vertices.
GS::Optional<Geometry::Coord> GetProfileAnchorPosition(const ProfileVectorImage& drawing, const ProfileAnchor& anchor,
                                                       const Geometry::Coord* reference);

// The length the setup's edge offset parameter measures; none for another kind of parameter, a
// missing tool or an anchor that cannot be placed. An edge anchor facing a point anchor is
// placed against that point.
GS::Optional<double> MeasureProfileParameter(const ProfileVectorImage& drawing, const ProfileParameterSetup& setup);

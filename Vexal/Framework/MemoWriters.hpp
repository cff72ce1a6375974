#pragma once

// Writers of element details that come from the element's memo: its polygon (outline, holes,
// arcs), a beam's holes and the cross section of a beam's or column's first segment. Each adds
// members to the object it is given. The memo is released on every path; when the host refuses
// it, only the lists a writer always adds are there, and they are empty.

#include "ApiTypes.hpp"
#include "GSRoot/ObjectState.hpp"
#include "GSRoot/Optional.hpp"

// coordinatesName: the first ring's {"x", "y"} objects, the closing one included (always
// added); arcsName, when given and the ring has arcs: its arcs, counted from 0 within the ring.
void AddPolygonFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& coordinatesName,
                        const GS::Optional<GS::String>& arcsName = {});

// outlineName and holesName are always added, in that order; then the outline's arcs; each
// further ring is one object of the holes list with its coordinates and arcs under the hole
// names. With withZ the coordinates are {"x", "y", "z"}.
void AddPolygonWithHolesFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& outlineName,
                                 const GS::Optional<GS::String>& outlineArcsName, const GS::String& holesName,
                                 const GS::String& holeCoordinatesName, const GS::Optional<GS::String>& holeArcsName,
                                 bool withZ = false);

// holesName: one {"holeId", "type", "showContour", "centerX", "centerZ", "width", "height"} per
// hole of the beam (always added).
void AddBeamHolesFromMemo(const API_Guid& elementGuid, GS::ObjectState& object, const GS::String& holesName);

// "width", "height", "isWidthAndHeightLinked", then "buildingMaterialId" or "profileId" by the
// first segment's structure; nothing when the beam has no segment or the host refuses.
void AddBeamSectionFromMemo(const API_Guid& elementGuid, GS::ObjectState& object);

// "width", "depth", "isWidthAndHeightLinked", "circleBased", then "buildingMaterialId" or
// "profileId", as for beams.
void AddColumnSectionFromMemo(const API_Guid& elementGuid, GS::ObjectState& object);

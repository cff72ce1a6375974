#pragma once

// Writers of element details that several element types share: the library part an element is
// placed from, the description of objects and lamps, and the parts of curtain walls.

#include "Vexal/Framework/StoryHelpers.hpp"

#include "GSRoot/ObjectState.hpp"
#include "Records/Elements.hpp"

#include <utility>

// A library part's unique identifier text: two identifiers, each in braces, joined by a hyphen
// ("{...}-{...}"), leading blanks and tabs skipped, each part at most 59 characters; two null
// identifiers when the text does not have that form.
std::pair<API_Guid, API_Guid> ParseGuidPair(const char* text);

// "libPart" {"name", "parentUnID", "ownUnID"} of the library part with that index (an empty name
// and null identifiers when the host cannot read it); then, for an owner that is not null,
// "ownerElementId" and "ownerElementType" (ownerType, or the owner's own type when it is 0).
void AddLibPartDetails(GS::ObjectState& details, API_AttributeIndex libraryPartIndex, const API_Guid& owner, API_ElemTypeID ownerType);

// The details of an object or a lamp.
void AddObjectLampDetails(GS::ObjectState& details, const API_Element& element, const StoryMap& stories);

// The details of a curtain wall segment, frame or panel.
GS::ObjectState CurtainWallPartDetails(const API_Element& element);

// A frame's two ends in its segment's grid (the grid memo of the segment): its grid item names
// two grid lines A and B; with dA and dB their spans, begin = A0 + (p0, q0) * (dA + dB) and
// end = A0 + (p1, q1) * (dA + dB), axis by axis. False when the grid lacks the item, a line or a
// node.
bool GetFrameEndsInSegmentGrid(const API_ElementMemo& grid, const API_CWFrameType& frame, API_Coord& begin, API_Coord& end);

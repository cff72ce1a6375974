#pragma once

// Dimensions on the drawing of a section without the host's witness-point codes: a request item
// names a section element and a preset, which turns into the witness points of the dimension
// (each on the section element itself) and a default direction of its dimension line.

#include "GSRoot/ObjectState.hpp"
#include "GSRoot/UniString.hpp"
#include "Records/Elements.hpp"

#include <vector>

// One witness of an associative dimension, in the host's terms.
struct AssociativeDimensionPoint {
    API_Guid elementGuid;
    Int32 elementType;
    bool line;
    Int32 inIndex;
    Int8 special;
    Int16 nodeType;
    Int16 nodeStatus;
    UInt32 nodeId;
};

enum class SectionDimensionPreset : Int32 {
    WallCompositeFaces = 0,
    WallSkinBorders = 1,
    SlabCompositeFaces = 2,
    SlabSkinBorders = 3,
    BeamOrColumnRefLineEndPoints = 4,
    BeamOrColumnBoundingBoxCorners = 5,
    DoorWindowWallHoleCorners = 6,
    DoorWindowModelHotspots = 7,
};

// Appends one point on the section element (type 29).
void AddSectionWitnessPoint(std::vector<AssociativeDimensionPoint>& points, const API_Guid& sectionElement, bool line, Int16 nodeType,
                            Int16 nodeStatus, UInt32 nodeId, Int32 inIndex, Int8 special);

// The section element and the model element it was generated from; a message when either cannot
// be read.
GS::UniString LoadSectionElement(const API_Guid& guid, API_Element& section, API_Element& parent);

// The preset named by the text; a message for any other text.
GS::UniString ParseSectionDimensionPreset(const GS::UniString& text, SectionDimensionPreset& preset);

// The item's preset on its section element: the points appended to the list and the preset's
// default direction set. A message leaves both as they were.
GS::UniString CollectSectionDimensionPoints(const GS::ObjectState& item, std::vector<AssociativeDimensionPoint>& points,
                                            API_Coord& defaultDirection);

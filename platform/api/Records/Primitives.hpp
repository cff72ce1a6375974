#pragma once

// Drawing primitives: what the host hands to a decomposition callback, one primitive a call, in
// the order it draws them.

#include "ApiTypes.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"

// The host's primitive type numbers; the stream may carry others, up to 39.
enum API_PrimTypeID : Int32 {
    APIPrim_Point = 1,
    APIPrim_Line = 2,
    APIPrim_Arc = 3,
    APIPrim_Text = 4,
    APIPrim_Polyline = 5,
    APIPrim_Polygon = 7,
    APIPrim_Picture = 8,
    APIPrim_HatchBorderBegin = 10,
    APIPrim_HatchBorderEnd = 11,
};

struct API_Prim_Head {
    API_PrimTypeID typeID;
    Int16 pen;
    API_AttributeIndex layer;
    Int32 drwIndex;
    API_Guid elemGuid;  // the element drawn
};

// A filled polygon. Its first data is the coordinates (API_Coord, from index 1, each ring closed
// on its first vertex), its second data the ring ends (Int32, from index 1).
struct API_PrimPoly {
    API_Prim_Head head;
    Int32 nCoords;
    Int32 nSubPolys;
    Int32 nArcs;
    Int16 fillPen;
    Int16 fillBackgroundPen;
    bool solid;
};

// The first data of a hatch border's begin primitive: the hatch the border belongs to.
struct API_PrimHatch {
    API_Guid hatchGuid;
    Int16 cutFill;  // 1 for the cut fill of a construction element, 0 for any other fill
    Int16 fillPen;
    Int16 fillBackgroundPen;
    API_AttributeIndex fillIndex;
};

union API_PrimElement {
    API_Prim_Head header;
    API_PrimPoly poly;
};

// Called once per primitive, synchronously; a nonzero answer stops the decomposition, which then
// answers that code.
using API_PrimitiveCallback = GSErrCode (*)(const API_PrimElement* primitive, const void* firstData, const void* secondData);

// What a decomposition with options draws: with both flags the element's own drawing, its cut
// fills included, as the floor plan shows it.
struct API_PrimitiveDecomposeOptions {
    bool drawOwnPrimitives;
    bool drawCutFills;
    bool drawSelectionPoints;
    Int32 reserved;
};

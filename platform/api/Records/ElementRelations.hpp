#pragma once

// Relation records of the host interface: what the host answers about how an element hangs
// together with others. The record's layout follows the element's type; the host fills it and
// the caller releases what it hands over with the matching dispose operation (walls, beams,
// beam segments, zones). Roof, shell and opening records hold nothing that needs releasing.

#include "ApiTypes.hpp"
#include "Records/Elements.hpp"

#include "GSRoot/Array.hpp"
#include "GSRoot/HashTable.hpp"

// One element connected to another: with its begin point (true) or its end point.
struct API_ConnectionGuidItem {
    API_Guid guid;
    bool conWithBeg;
};

// A wall's connections, as memory blocks with their counts.
struct API_WallRelation {
    API_ConnectionGuidItem** conBeg;
    Int32 nConBeg;
    API_ConnectionGuidItem** conEnd;
    Int32 nConEnd;
    API_ConnectionGuidItem** conRefToEnds;  // connected with their reference line to the end points
    Int32 nConRefToEnds;
    API_ConnectionGuidItem** conRef;
    Int32 nConRef;
    API_ConnectionGuidItem** conX;  // crossing the reference line
    Int32 nConX;
};

// A beam's or beam segment's connections, as arrays the host makes and the dispose deletes.
struct API_BeamRelation {
    GS::Array<API_ConnectionGuidItem>* conBeg;
    GS::Array<API_ConnectionGuidItem>* conEnd;
    GS::Array<API_ConnectionGuidItem>* conRefToEnds;
    GS::Array<API_ConnectionGuidItem>* conRef;
    GS::Array<API_ConnectionGuidItem>* conX;
};
using API_BeamSegmentRelation = API_BeamRelation;

// The zones on the two sides of a window, door, curtain wall panel or skylight (null: none).
struct API_OpeningRelation {
    API_Guid fromRoom;
    API_Guid toRoom;
};

// The zones a roof or shell bounds.
struct API_RoofRelation {
    GS::Array<API_Guid> rooms;
};
using API_ShellRelation = API_RoofRelation;

// A stretch of an element that bounds a zone, measured along the element from its begin point;
// roomEdge is the zone polygon's edge beside it (beams have none).
struct API_WallPart {
    API_Guid guid;
    Int32 roomEdge;
    double tBeg;
    double tEnd;
};

struct API_BeamPart {
    API_Guid guid;
    double tBeg;
    double tEnd;
};

struct API_CWSegmentPart {
    API_Guid guid;
    Int32 roomEdge;
    double tBeg;
    double tEnd;
};

// What bounds a zone: its related elements by type (in the host's order), and the parts of
// walls, beams and curtain wall segments along its edges.
struct API_RoomRelation {
    GS::HashTable<API_ElemTypeID, GS::Array<API_Guid>>* elementsGroupedByType;
    API_WallPart** wallPart;
    Int32 nWallPart;
    API_BeamPart** beamPart;
    Int32 nBeamPart;
    API_CWSegmentPart** cwSegmentPart;
    Int32 nCWSegmentPart;
};

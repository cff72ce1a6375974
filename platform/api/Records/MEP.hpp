#pragma once

// The records of the host's MEP interface (Archicad 28 on): MEP elements are elements of type
// 150 that the interface describes further, each of one kind and one domain or none. A routing
// element runs along its nodes, one segment between each two; the other kinds stand at a point
// with an orientation. Ports join elements: a port names the port and element it is connected
// to (a port may name only the element, the route it sits on). Distribution systems are the
// connected networks of MEP elements; segment preference tables list the circular cross
// sections of a domain.

#include "ApiTypes.hpp"
#include "Records/Attributes.hpp"
#include "Records/Common.hpp"

// The kinds of MEP element; 0 is an element no kind describes.
enum API_MEPElementKind : Int32 {
    API_MEPNoKind = 0,
    API_MEPRoutingElementKind = 1,
    API_MEPRigidSegmentKind = 2,
    API_MEPElbowKind = 3,
    API_MEPTransitionKind = 4,
    API_MEPBranchKind = 5,
    API_MEPTerminalKind = 6,
    API_MEPAccessoryKind = 7,
    API_MEPEquipmentKind = 8,
    API_MEPFittingKind = 9,
    API_MEPFlexibleSegmentKind = 10,
    API_MEPTakeOffKind = 11,
};

// Domains by the interface's numbers; an element without one (equipment) has -1.
inline constexpr Int32 API_MEPNoDomain = -1;
inline constexpr Int32 API_MEPVentilation = 0;
inline constexpr Int32 API_MEPPiping = 1;
inline constexpr Int32 API_MEPCableCarrier = 2;

// Cross section and port shapes.
inline constexpr Int32 API_MEPRectangular = 0;
inline constexpr Int32 API_MEPCircular = 1;
inline constexpr Int32 API_MEPOval = 2;
inline constexpr Int32 API_MEPUShape = 3;

struct API_MEPElementInfo {
    Int32 kind;    // API_MEPElementKind
    Int32 domain;  // API_MEPNoDomain for none
};

struct API_MEPRoutingElementInfo {
    Int32 domain;
    API_AttributeIndex mepSystem;
};

struct API_MEPRoutingSegmentInfo {
    API_Guid routingElement;
    Int32 crossSectionShape;
    double crossSectionWidth;
    double crossSectionHeight;
};

struct API_MEPRoutingNodeInfo {
    API_Guid routingElement;
    API_Coord3D position;
};

struct API_MEPOrientation {
    API_Coord3D direction;
    API_Coord3D rotation;
};

// A port as it is now: a connection counts only while both sides name each other (or, for a
// port on a route, while the route is there); the null identifier names nothing.
struct API_MEPPortInfo {
    API_Guid owner;
    API_Coord3D position;
    API_MEPOrientation orientation;
    Int32 shape;
    double width;
    double height;
    Int32 domain;
    API_AttributeIndex mepSystem;
    bool isPhysicallyConnected;  // connected, and where its counterpart is
    API_Guid connectedPort;
    API_Guid connectedElement;
};

// One row of a segment preference table; the description may be missing.
struct API_MEPPreferenceTableRow {
    Int32 referenceId;
    double diameter;
    bool hasDescription;
};

// What the host's defaults for placing MEP elements are made for.
enum API_MEPDefaultKind : Int32 {
    API_MEPRoutingElementDefault = 1,
    API_MEPRoutingSegmentDefault = 2,
    API_MEPTerminalDefault = 3,
    API_MEPAccessoryDefault = 4,
    API_MEPEquipmentDefault = 5,
    API_MEPFittingDefault = 6,
};

// The values a modification of a default or an element stages, one at a time. Each reads its
// own member of API_MEPParameterValue.
enum API_MEPParameter : Int32 {
    API_MEPCrossSectionShape = 1,        // integer: a shape
    API_MEPCrossSectionWidth = 2,        // number
    API_MEPCrossSectionHeight = 3,       // number
    API_MEPCrossSectionReferenceId = 4,  // integer, not negative
    API_MEPSystem = 5,                   // integer: the index of an MEP system attribute
    API_MEPSegmentDefault = 6,           // guid: a routing segment default of the same domain
    API_MEPNodePosition = 7,             // point
};

struct API_MEPParameterValue {
    double number;
    Int32 integer;
    API_Coord3D point;
    API_Guid guid;
};

// A cross section given to one segment of a route being placed, by the segment's index.
struct API_MEPSegmentCrossSection {
    UInt32 segment;
    Int32 shape;  // API_MEPRectangular or API_MEPCircular
    double width;
    double height;  // the diameter again for a circular one
};

// What connecting a route changed: the route that merged into it, the route split off the one
// it joins, the branch made where they meet; each the null identifier when none.
struct API_MEPRouteConnectionResult {
    API_Guid deletedRoutingElement;
    API_Guid splitRoutingElement;
    API_Guid createdBranch;
};

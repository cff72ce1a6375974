#pragma once

// The host's 3D model, read component by component. A body is read by its number from 1; its
// polygons, polygon edges, edges and vertices are then read with the indices the host gives,
// counting within that body. Materials are read by their global index.

#include "Records/Elements.hpp"

enum API_3DTypeID : Int32 {
    API_Zombie3DID = 0,
    API_BodyID = 1,
    API_PgonID = 2,
    API_PedgID = 3,
    API_EdgeID = 4,
    API_VertID = 5,
    API_VectID = 6,
    API_UmatID = 7,
};

struct API_3DCompHead {
    API_3DTypeID typeID;
    Int32 index;
};

struct API_BodyType {
    API_3DCompHead head;
    Int32 nVert;
    Int32 nEdge;
    Int32 nPgon;
    Int32 status;
    API_Elem_Head elemHead;  // the element the body belongs to
    double tranmat[12];      // 3 x 4 row-major: x' = m0 x + m1 y + m2 z + m3, ...
    // The body's own box, round its vertices before the transformation.
    float xmin, ymin, zmin;
    float xmax, ymax, zmax;
};

// Polygon status bit: the host found the polygon concave.
inline constexpr Int32 APIPgon_Concave = 0x10;

struct API_PgonType {
    API_3DCompHead head;
    Int32 fpedg;  // first and last polygon-edge index
    Int32 lpedg;
    Int32 status;
    Int32 iumat;  // material index
};

// A polygon edge: a signed edge index; 0 separates two contours, a negative index walks the
// edge backwards.
struct API_PedgType {
    API_3DCompHead head;
    Int32 pedg;
};

struct API_EdgeType {
    API_3DCompHead head;
    Int32 vert1;
    Int32 vert2;
    Int32 status;
};

struct API_VertType {
    API_3DCompHead head;
    double x;
    double y;
    double z;
};

struct API_UmatType {
    API_3DCompHead head;
    Int16 transpPc;  // transparency percent
    API_RGBColor surfaceRGB;
    API_AttributeIndex surfaceIndex;
};

union API_Component3D {
    API_3DCompHead header;
    API_BodyType body;
    API_PgonType pgon;
    API_PedgType pedg;
    API_EdgeType edge;
    API_VertType vert;
    API_UmatType umat;
};

// A box in model coordinates.
struct API_Box3D {
    double xMin, yMin, zMin;
    double xMax, yMax, zMax;
};

// Where an element stands in the current 3D model: its bodies are those numbered fbody to lbody
// (none when lbody < fbody), and the box round them.
struct API_ElemInfo3D {
    Int32 fbody;
    Int32 lbody;
    API_Box3D bounds;
};

// A 3D model of the host, as the 3D window holds it.
struct API_3DModelTag;
using API_3DModel = const API_3DModelTag*;

// A body under construction by the host's body builder: vertices and edges are numbered from 1
// in the order they are added; a face is a list of signed edge indices (negative: the edge run
// backwards), its outer contour first, each hole after a 0.
struct API_BodyBuilderTag;
using API_BodyBuilder = API_BodyBuilderTag*;

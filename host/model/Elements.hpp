#pragma once

// The elements of the open project: each a host record, what its memo holds, and its element ID.

#include "Records/Elements.hpp"
#include "model/LibraryParts.hpp"
#include "model/MEP.hpp"
#include "Model3D/MeshBody.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace HostModel {

struct Paragraph {
    Int32 from = 0;
    Int32 range = 0;
    Int32 just = 0;
    std::vector<API_TabType> tabs;
    std::vector<API_RunType> runs;
    std::vector<Int32> eolPositions;
};

// The grid of a curtain wall segment: nodes, grid lines and items, each item bounded by two
// grid lines and holding the two lists of items that border it (a cell: its edges across and
// along the segment).
struct CurtainWallGridItem {
    UInt64 id = 0;
    UInt64 line1 = 0;
    UInt64 line2 = 0;
    std::vector<UInt64> firstList;
    std::vector<UInt64> secondList;
};

struct CurtainWallGrid {
    std::vector<API_GridMeshNode> nodes;
    std::vector<API_GridMeshLine> lines;
    std::vector<CurtainWallGridItem> items;
};

// What a curtain wall keeps of one panel: the grid items it fills and its outline in the grid.
struct CurtainWallPanelCells {
    std::vector<UInt64> gridItems;
    std::vector<API_Coord> outline;  // closed: the last point repeats the first
};

struct Element;

// A memo kept by the host in containers; the API memo gets copies in kit handles.
struct ElementMemo {
    std::vector<API_Coord> coords;  // from index 1; entry 0 holds no vertex
    std::vector<Int32> ringEnds;    // from index 1; entry 0 is 0
    std::vector<API_PolyArc> arcs;
    // Per coordinate slot, beside a slab's or zone's polygon when the element has them: vertex
    // identifiers (entry 0 the greatest one), edge trims and side surfaces (entry 0 unused).
    std::vector<UInt32> vertexIds;
    std::vector<API_EdgeTrim> edgeTrims;
    std::vector<API_OverriddenAttribute> sideMaterials;
    std::vector<double> meshPolyZ;  // one per coordinate, entry 0 unused
    std::vector<API_MeshLevelCoord> meshLevelCoords;
    std::vector<Int32> meshLevelEnds;
    std::optional<std::u16string> textContent;
    std::vector<Paragraph> paragraphs;
    std::string picture;
    // A drawing's content: the elements drawn into it, in the project file's form (null: none).
    nlohmann::ordered_json drawingContent;
    std::vector<API_BeamHoleType> beamHoles;
    // The records of the element's parts (curtain wall, stair and railing parts, beam and column
    // segments), each with the part's type in its head. An element the store keeps holds none:
    // its parts are elements of the store. This is the form an element carries them in outside
    // the store (tool defaults, a new element, the project file).
    std::vector<API_Element> subElements;
    // The parameters of a library part element: its part's defaults as changed for it.
    ParameterList parameters;
    // A morph's body and one surface override per face of it.
    std::optional<Modeler::MeshBody> morphBody;
    std::vector<API_OverriddenAttribute> morphMaterials;
    // A curtain wall's segment grids (one per segment) and panel cells (one per panel), in the
    // order of its parts. Its parts' memos show them when read: a segment its grid (segmentGrid),
    // a panel its outline as its polygon and the panel grid table built from them.
    std::vector<CurtainWallGrid> segmentGrids;
    std::vector<CurtainWallPanelCells> panelCells;
    std::optional<CurtainWallGrid> segmentGrid;
    std::vector<API_CWPanelGridIDTable> panelGridTable;
    // A dimension's witnesses, with the positions and values the host measured.
    std::vector<API_DimElem> dimensionWitnesses;
    // A section's main line and depth line points; an interior elevation's chain points and its
    // segments, each with the viewpoint database the host made for it.
    std::vector<API_Coord> sectionMainCoords;
    std::vector<API_Coord> sectionDepthCoords;
    std::vector<API_Coord> intElevCoords;
    std::vector<API_InteriorElevationSegment> intElevSegments;
    // The element's main marker (a door's or window's, a section's), its record and memo: none or one.
    std::vector<Element> markers;

    bool HasPolygon() const { return coords.size() > 1; }
    bool HasViewpointParts() const { return !sectionMainCoords.empty() || !sectionDepthCoords.empty() || !intElevCoords.empty(); }
};

struct Element {
    API_Element record;
    ElementMemo memo;
    std::string elementId;
    // The database the element is drawn in: null for the model (the floor plan and every view
    // of it), else a layout's, worksheet's or detail's own.
    API_Guid database{};
    // What the MEP interface tells of an MEP element (type 150); none for every other type.
    std::optional<MEPElement> mep;
};

const char* ElementTypeName(API_ElemTypeID type);
API_ElemTypeID ElementTypeFromName(const std::string& name);

// The element types the host keeps records of.
bool IsSupportedElementType(API_ElemTypeID type);

// The project file form of an element, and back. Reading starts from a zeroed record.
nlohmann::ordered_json ElementToJson(const Element& element);
bool ElementFromJson(const nlohmann::ordered_json& document, Element& element, std::string& error);

// A drawing's content (a list of elements in the project file's form), checked and rewritten
// in the form it is written back in.
bool DrawingContentFromJson(const nlohmann::ordered_json& in, nlohmann::ordered_json& content, std::string& error);

// Where a record keeps the counts of its memo polygon (nullptr for types without one).
API_Polygon* PolygonCountsOf(API_Element& record);

// The kinds of parts a memo carries (Records/SubElementKinds.def), in memo order, and the
// layout of their records.
enum class PartLayout { Linear, Point, Panel, Segment };
struct SubElementKind {
    const char* memoMember;
    API_ElemTypeID type;
    std::size_t recordSize;
    UInt64 memoMask;
    PartLayout layout;
};
const std::vector<SubElementKind>& SubElementKinds();
// The kind of a part type; nullptr for a type that is no part.
const SubElementKind* FindSubElementKind(API_ElemTypeID type);
// A part of a hierarchical element (kept inside its owner's memo in the project file).
inline bool IsSubElementType(API_ElemTypeID type)
{
    return FindSubElementKind(type) != nullptr;
}

// The element that hosts or owns this one: the wall of a window or door, the roof of a skylight,
// the owner of a sub-element object, the hierarchical element of a part; null for none.
API_Guid OwnerOf(const API_Element& record);
// Whether the element is part of another one (a sub-element or a sub-element object), so not
// independent; openings in walls are independent elements.
bool IsDependentElement(const API_Element& record);
// The element types an opening (type 72) can be cut into.
bool CanHostOpening(API_ElemTypeID type);
// The element types that take part in the 3D model.
bool IsModelElementType(API_ElemTypeID type);

// The library part an element is placed from (the index in the catalogue), -1 for an element
// of a type that has none in its record.
Int32 LibraryIndexOf(const API_Element& record);
// The two sizes a library part element gives its part (the parameters A and B).
double* LibraryPartSizeField(API_Element& record, bool a);

}  // namespace HostModel

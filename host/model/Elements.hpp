#pragma once

// The elements of the open project: each a host record, what its memo holds, and its element ID.

#include "Records/Elements.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <unordered_map>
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

// A memo kept by the host in containers; the API memo gets copies in kit handles.
struct ElementMemo {
    std::vector<API_Coord> coords;  // from index 1; entry 0 holds no vertex
    std::vector<Int32> ringEnds;    // from index 1; entry 0 is 0
    std::vector<API_PolyArc> arcs;
    std::vector<double> meshPolyZ;  // one per coordinate, entry 0 unused
    std::vector<API_MeshLevelCoord> meshLevelCoords;
    std::vector<Int32> meshLevelEnds;
    std::optional<std::u16string> textContent;
    std::vector<Paragraph> paragraphs;
    std::string picture;
    // A drawing's content: the elements drawn into it, in the project file's form (null: none).
    nlohmann::ordered_json drawingContent;
    std::vector<API_BeamHoleType> beamHoles;
    std::vector<API_BeamSegmentType> beamSegments;
    std::vector<API_ColumnSegmentType> columnSegments;

    bool HasPolygon() const { return coords.size() > 1; }
};

struct Element {
    API_Element record;
    ElementMemo memo;
    std::string elementId;
    // The database the element is drawn in: null for the model (the floor plan and every view
    // of it), else a layout's, worksheet's or detail's own.
    API_Guid database{};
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

// The elements of the project in creation order, found by identifier.
class ElementStore {
public:
    Element* Find(const API_Guid& guid);
    const Element* Find(const API_Guid& guid) const;
    Element& Add(Element element);
    bool Remove(const API_Guid& guid);
    const std::vector<Element>& All() const { return elements_; }
    std::vector<Element>& All() { return elements_; }
    std::size_t Size() const { return elements_.size(); }
    void Clear();

private:
    void Reindex();
    std::vector<Element> elements_;
    std::unordered_map<API_Guid, std::size_t> index_;
};

}  // namespace HostModel

#pragma once

// The attributes of the open project: one table per attribute type (layers, line types, fills,
// composites, surfaces, layer combinations, zone categories, profiles, pen tables, MEP systems,
// operation profiles, building materials), each in index order. An attribute is its host
// record with its full name and what its type keeps beyond the record.

#include "Records/Attributes.hpp"
#include "VectorImage/ProfileVectorImage.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace HostModel {

// A layer as a layer combination keeps it: its flags (hidden, locked, wireframe) and group.
struct LayerState {
    API_AttributeIndex layer = 0;
    Int32 flags = 0;
    Int32 intersectionGroup = 1;
};

// The motif of a fill. The record's counts may differ from what the lists hold, as in any
// project; the host refuses to take a count larger than its list.
struct FillParts {
    std::vector<API_FillLine> lineItems;
    std::vector<double> lineLengths;
    std::vector<API_Coord> hotspots;
    std::vector<API_SFill_Line> symbolLines;
    std::vector<API_SFill_Arc> symbolArcs;
    // The further parts of a symbol fill's motif, bytes as the fill keeps them.
    std::string symbolFills;
    std::string symbolSubPolys;
    std::string symbolFillCoords;
    std::string symbolFillArcs;
};

// The record never holds the caller's pointers: names and texts are kept here.
struct Attribute {
    API_Attribute record;
    std::string name;  // UTF-8, the whole name (the record's 8-bit name may be cut)
    std::vector<LayerState> layerStates;  // of a layer combination
    // Of a line type; their count may differ from the record's item count, as in any project.
    std::vector<API_DashItems> dashItems;
    std::vector<API_LineItems> lineItems;
    // Of a building material (UTF-8).
    std::string identifier;
    std::string manufacturer;
    std::string description;
    // Of a zone category: the stamp's parameter block, bytes as the stamp keeps them.
    std::string stampParameters;
    FillParts fill;
    // Of a composite, from one face to the other; the separators are one more than the skins.
    std::vector<API_CWallComponent> skins;
    std::vector<API_CWallLineComponent> separators;
    // Of a pen table, in the table's order.
    std::vector<API_Pen> pens;
    // Of a profile: its drawing, and a name for parameters of the drawing.
    ProfileVectorImage profileDrawing;
    std::vector<std::pair<GS::Guid, std::string>> parameterNames;
};

// Attributes are found by index, identifier and name in constant or logarithmic time, however
// many a type has. An attribute's name and identifier change through Add, Replace and Remove
// only (what Find hands out for changing keeps both).
class AttributeStore {
public:
    const Attribute* Find(API_AttrTypeID type, API_AttributeIndex index) const;
    Attribute* Find(API_AttrTypeID type, API_AttributeIndex index);
    const Attribute* FindByGuid(const API_Guid& guid) const;
    // Of attributes of the type that share the name, the one of the lowest index.
    const Attribute* FindByName(API_AttrTypeID type, const std::string& name) const;
    // In index order.
    std::vector<const Attribute*> OfType(API_AttrTypeID type) const;
    std::size_t Count(API_AttrTypeID type) const;
    // Keeps the attribute in its type's table. An index of 0 or less becomes the next free one
    // (one above the highest); a null identifier becomes a new one. Answers the kept attribute,
    // valid until it is removed.
    const Attribute& Add(Attribute attribute);
    // Writes changed over the attribute it names by type and index, whose identifier it keeps;
    // its name may change.
    void Replace(Attribute& kept, Attribute changed);
    // Removes the attribute; a removed layer leaves every layer combination too.
    bool Remove(API_AttrTypeID type, API_AttributeIndex index);
    // Every attribute, type by type.
    std::vector<const Attribute*> All() const;

private:
    using Table = std::map<API_AttributeIndex, Attribute>;
    Table* TableOf(API_AttrTypeID type);
    const Table* TableOf(API_AttrTypeID type) const;
    void Forget(const Attribute& attribute);
    void Remember(const Attribute& attribute);

    std::array<Table, API_BuildingMaterialID + 1> tables_;  // by type id
    // Each name's attributes by index, per type; each identifier's attribute.
    std::array<std::unordered_multimap<std::string, API_AttributeIndex>, API_BuildingMaterialID + 1> byName_;
    std::unordered_map<API_Guid, std::pair<API_AttrTypeID, API_AttributeIndex>> byGuid_;
};

// The attribute types the project keeps (and the project file holds): all twelve.
bool IsKeptAttributeType(API_AttrTypeID type);

// Clears the pointers of a record the host keeps or hands over: the Unicode name, a building
// material's texts, a surface's or fill's texture location.
void ClearRecordPointers(API_Attribute& record);

// MEP system domains by the host version's form: a single domain from Archicad 29 on, flags
// before. Names "Ventilation", "Piping", "CableCarrier".
std::vector<std::string> MEPSystemDomainNames(const API_MEPSystemType& system);
// False for an unknown name, or for more than one name where the host holds a single domain.
bool SetMEPSystemDomains(const std::vector<std::string>& names, API_MEPSystemType& system);

// The project file's "attributes" object: one list per attribute type.
nlohmann::ordered_json AttributesToJson(const AttributeStore& attributes);
bool AttributesFromJson(const nlohmann::ordered_json& document, AttributeStore& attributes, std::string& error);

}  // namespace HostModel

#pragma once

// The attributes of the open project (layers, line types, surfaces, layer combinations, zone
// categories, MEP systems, building materials, ...), each a host record with its full name and
// what the type keeps beyond its record.

#include "Records/Attributes.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostModel {

// A layer as a layer combination keeps it: its flags (hidden, locked, wireframe) and group.
struct LayerState {
    API_AttributeIndex layer = 0;
    Int32 flags = 0;
    Int32 intersectionGroup = 1;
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
};

class AttributeStore {
public:
    const Attribute* Find(API_AttrTypeID type, API_AttributeIndex index) const;
    Attribute* Find(API_AttrTypeID type, API_AttributeIndex index);
    const Attribute* FindByGuid(const API_Guid& guid) const;
    const Attribute* FindByName(API_AttrTypeID type, const std::string& name) const;
    std::vector<const Attribute*> OfType(API_AttrTypeID type) const;
    // Gives the attribute the next free index of its type (and an identifier when it has
    // none) and answers it.
    const Attribute& Add(Attribute attribute);
    // Removes the attribute; a removed layer leaves every layer combination too.
    bool Remove(API_AttrTypeID type, API_AttributeIndex index);
    const std::vector<Attribute>& All() const { return attributes_; }

private:
    std::vector<Attribute> attributes_;
};

// The attribute types the project keeps (and the project file holds).
bool IsKeptAttributeType(API_AttrTypeID type);

// Clears the pointers of a record the host keeps or hands over: the Unicode name, a building
// material's texts, a surface's texture location.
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

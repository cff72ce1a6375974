#pragma once

// The attributes of the open project (layers, surfaces, building materials, ...), each a host
// record with its full name.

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

struct Attribute {
    API_Attribute record;
    std::string name;  // UTF-8, the whole name (the record's 8-bit name may be cut)
    std::vector<LayerState> layerStates;  // of a layer combination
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
    const std::vector<Attribute>& All() const { return attributes_; }

private:
    std::vector<Attribute> attributes_;
};

// The attribute types the project keeps (and the project file holds).
bool IsKeptAttributeType(API_AttrTypeID type);

// The project file's "attributes" object: one list per attribute type.
nlohmann::ordered_json AttributesToJson(const AttributeStore& attributes);
bool AttributesFromJson(const nlohmann::ordered_json& document, AttributeStore& attributes, std::string& error);

}  // namespace HostModel

#pragma once

// The IFC relations of the project: per export translator, the five tables the host hands out
// for it (fixtures of the project file), and the relations BCF imports were given, by model name.

#include "Records/Ifc.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace HostModel {

using TextPairs = std::vector<std::pair<std::string, std::string>>;

// Each table in its order; a key appears once in each of the four tables, a pair once in the set.
struct IfcRelations {
    TextPairs containment;
    TextPairs types;
    TextPairs groups;
    TextPairs connections;  // a set of pairs
    TextPairs spaces;
};

struct TranslatorRelations {
    std::string translator;  // the translator's identifier
    IfcRelations relations;
};

struct ModelRelations {
    std::string model;
    IfcRelations relations;
};

// The host record's tables and back, in the same orders.
IfcRelationTables RelationTablesOf(const IfcRelations& relations);
IfcRelations IfcRelationsOf(const IfcRelationTables& tables);

// {"containment": {key: value}, "types": {...}, "groups": {...}, "connections": [[a, b], ...],
// "spaces": {...}}, each optional.
nlohmann::ordered_json IfcRelationsToJson(const IfcRelations& relations);
bool IfcRelationsFromJson(const nlohmann::ordered_json& document, IfcRelations& relations, std::string& error);

}  // namespace HostModel

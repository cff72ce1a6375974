/*
 * Converts the IFC relations between three forms: the text pairs the project keeps, the host
 * record's tables and JSON. RelationTablesOf and IfcRelationsOf go to the host record and back,
 * table by table; IfcRelationsToJson and IfcRelationsFromJson do the same for JSON, led by the
 * shared list kTables. The connections are handled apart throughout, being a set of pairs and not
 * a map from key to value.
 */
#include "model/IfcRelations.hpp"

#include <algorithm>
#include <array>

namespace HostModel {

using Json = nlohmann::ordered_json;

namespace {

// Ties a table's JSON name to its member, so that writing and reading run the same loop and cannot
// differ in a name.
struct TableMember {
    const char* name;
    TextPairs IfcRelations::*table;
};

// The order here is the order of the tables in the written JSON. A further table needs its entry
// here and also its own line in RelationTablesOf and IfcRelationsOf, which do not use this list.
constexpr std::array<TableMember, 4> kTables = {{{"containment", &IfcRelations::containment},
                                                 {"types", &IfcRelations::types},
                                                 {"groups", &IfcRelations::groups},
                                                 {"spaces", &IfcRelations::spaces}}};

// The pairs hold UTF-8; naming the encoding keeps letters beyond ASCII intact on the way to the
// host's strings, as ToUtf8 does on the way back.
GS::UniString Text(const std::string& utf8)
{
    return GS::UniString(utf8.c_str(), CC_UTF8);
}

void FillTable(const TextPairs& pairs, GS::HashTable<GS::UniString, GS::UniString>& table)
{
    for (const auto& [key, value] : pairs)
        table.Put(Text(key), Text(value));
}

TextPairs PairsOf(const GS::HashTable<GS::UniString, GS::UniString>& table)
{
    // The pairs follow the order in which the table is walked; nothing is sorted.
    TextPairs pairs;
    for (const auto& [key, value] : table)
        pairs.emplace_back(key.ToUtf8(), value.ToUtf8());
    return pairs;
}

}  // namespace

IfcRelationTables RelationTablesOf(const IfcRelations& relations)
{
    IfcRelationTables tables;
    FillTable(relations.containment, tables.containment);
    FillTable(relations.types, tables.types);
    FillTable(relations.groups, tables.groups);
    for (const auto& [a, b] : relations.connections)
        tables.connections.Add({Text(a), Text(b)});
    FillTable(relations.spaces, tables.spaces);
    return tables;
}

IfcRelations IfcRelationsOf(const IfcRelationTables& tables)
{
    IfcRelations relations;
    relations.containment = PairsOf(tables.containment);
    relations.types = PairsOf(tables.types);
    relations.groups = PairsOf(tables.groups);
    for (const auto& [a, b] : tables.connections)
        relations.connections.emplace_back(a.ToUtf8(), b.ToUtf8());
    relations.spaces = PairsOf(tables.spaces);
    return relations;
}

Json IfcRelationsToJson(const IfcRelations& relations)
{
    Json out = Json::object();
    for (const TableMember& member : kTables) {
        Json table = Json::object();
        // Assigning by key means a repeated key would keep its first place and its last value.
        for (const auto& [key, value] : relations.*member.table)
            table[key] = value;
        out[member.name] = table;
    }
    Json connections = Json::array();
    // Each pair becomes a list of two texts, such as ["a", "b"], the shape IfcRelationsFromJson
    // asks for.
    for (const auto& [a, b] : relations.connections)
        connections.push_back({a, b});
    out["connections"] = connections;
    return out;
}

bool IfcRelationsFromJson(const Json& document, IfcRelations& relations, std::string& error)
{
    // Everything is read into this copy and moved out at the very end, so on a failure the
    // caller's relations stay unchanged.
    IfcRelations result;
    if (!document.is_object()) {
        error = "IFC relations must be an object.";
        return false;
    }
    for (const TableMember& member : kTables) {
        // A table left out reads as an empty one, but a table given as null is no object and is
        // refused.
        const Json table = document.value(member.name, Json::object());
        if (!table.is_object()) {
            error = std::string("The IFC relations' \"") + member.name + "\" must map texts to texts.";
            return false;
        }
        for (const auto& [key, value] : table.items()) {
            if (!value.is_string()) {
                error = std::string("The IFC relations' \"") + member.name + "\" must map texts to texts.";
                return false;
            }
            (result.*member.table).emplace_back(key, value.get<std::string>());
        }
    }
    const Json connections = document.value("connections", Json::array());
    if (!connections.is_array()) {
        error = "The IFC relations' \"connections\" must be a list of pairs of texts.";
        return false;
    }
    for (const Json& pair : connections) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            error = "The IFC relations' \"connections\" must be a list of pairs of texts.";
            return false;
        }
        std::pair<std::string, std::string> read{pair[0].get<std::string>(), pair[1].get<std::string>()};
        // Keeps the list a set: [["a","b"], ["a","b"], ["b","a"]] gives two pairs, since the order
        // within a pair counts. The first of equal pairs keeps its place.
        if (std::find(result.connections.begin(), result.connections.end(), read) == result.connections.end())
            result.connections.push_back(std::move(read));
    }
    relations = std::move(result);
    return true;
}

}  // namespace HostModel

#pragma once

// ObjectState <-> nlohmann::json, for the host and tests that hand trees to JSON tools.

#include "GSRoot/ObjectState.hpp"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace JSON {

// Objects keep their member order in ordered_json; plain json (for schema validators) sorts them.
nlohmann::ordered_json ToJson(const GS::ObjectState& state);
nlohmann::ordered_json ToJson(const GS::ObjectStateValue& value);
nlohmann::json ToPlainJson(const GS::ObjectState& state);
nlohmann::json ToPlainJson(const GS::ObjectStateValue& value);

// Any JSON value; objects keep their member order.
GS::ObjectStateValue ToObjectStateValue(const nlohmann::ordered_json& value);
// False when the value is not an object.
bool ToObjectState(const nlohmann::ordered_json& value, GS::ObjectState& out);

// Scans text for nesting deeper than the limit without building anything.
bool ExceedsNestingDepth(std::string_view text, int limit);

// The document nlohmann::ordered_json::parse makes of the text (a name given twice keeps its first
// place and takes its last value; a failure throws as that parse throws), in time linear in the
// text, where the library's own parse takes time square in an object's members.
nlohmann::ordered_json ParseOrderedJson(std::string_view text);

// For readers that build an ordered document member by member in linear time: the member appended
// at the object's end without looking for its name, and, once the object is complete, its repeated
// names merged as ParseOrderedJson merges them.
nlohmann::ordered_json& AppendMember(nlohmann::ordered_json& object, std::string name);
void MergeRepeatedMembers(nlohmann::ordered_json& object);

}  // namespace JSON

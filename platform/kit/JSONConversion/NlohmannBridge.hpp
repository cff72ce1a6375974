#pragma once

// ObjectState <-> nlohmann::json, for the host and tests that hand trees to JSON tools.

#include "GSRoot/ObjectState.hpp"

#include <nlohmann/json.hpp>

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

}  // namespace JSON
